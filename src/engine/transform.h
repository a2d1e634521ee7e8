// Position, rotation and scale of a GameObject, local to its parent, and the hierarchy of
// parents and children in child order. The world pose is worked out when first asked for and
// kept until the transform or one above it changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace tarvolo {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    Moved();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation) {
    localRotation_ = rotation.normalized();
    Moved();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) {
    localRotation_ = Quaternion::Euler(degrees);
    Moved();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    Moved();
  }

  Vector3 position() const { return World().position; }
  void SetPosition(Vector3 position);
  Quaternion rotation() const { return World().rotation; }
  void SetRotation(Quaternion rotation);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  /// Product of the scales up the hierarchy (exact while no parent is rotated against a
  /// non-uniform scale).
  Vector3 lossyScale() const { return World().scale; }
  /// Changes whenever the world pose may have changed since it was last asked for: a cache
  /// of something worked out from the pose holds while this number stays the same.
  std::uint64_t worldVersion() const { return worldVersion_; }
  /// Changes whenever this transform or one above it gets another parent.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  /// Turns the object so its forward is `direction`, keeping world up as its up.
  void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction, Vector3::up())); }

  void Translate(Vector3 offset, Space relativeTo = Space::Self);
  /// Rotates by Euler angles (z, x, y order) about the object's own axes or the world's.
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target) { LookAt(target.position()); }

  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
  Vector3 InverseTransformDirection(Vector3 worldDirection) const {
    return Quaternion::Inverse(rotation()) * worldDirection;
  }

  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// The descendant at a path of child names ("Points/k_0"), or nullptr.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class GameObject;
  friend class Engine;
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };

  void DetachFromParent();
  const Pose& World() const {
    if (!worldKnown_) WorkOutWorld();
    return world_;
  }
  void WorkOutWorld() const;
  /// The world pose of this transform and every one below it is to be worked out again. A
  /// transform whose pose is not known has none known below it, so the walk stops there.
  void Moved() {
    if (worldKnown_) Forget();
  }
  void Forget();
  void Reparented();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable Pose world_;
  mutable bool worldKnown_ = false;
  std::uint64_t worldVersion_ = 0;
  std::uint64_t hierarchyVersion_ = 0;
};

}  // namespace tarvolo
