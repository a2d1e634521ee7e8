/*
 * Keeps each transform's local pose as the truth and derives the world pose from it on demand.
 * Setters given world values convert them into the parent's space, store the local result and then
 * call Moved(), which drops the cached poses from there down. Reading a world value fills the
 * cache again, parents first. Changes of parent also raise a separate version through the whole
 * subtree.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"

namespace tarvolo {

// Asking the parent for its world pose recurses up to the nearest known one, so a known pose
// always has known poses above it. With an unrotated parent at x 10 and scale 2, a local x of 1
// lands at 12.
void Transform::WorkOutWorld() const {
  if (parent_) {
    const Pose& parent = parent_->World();
    world_ = {parent.position + parent.rotation * Vector3::Scale(parent.scale, localPosition_),
              parent.rotation * localRotation_, Vector3::Scale(parent.scale, localScale_)};
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldKnown_ = true;
}

// Children are reached through Moved(), so a branch that is already unknown is not walked again.
// The version therefore rises once for several moves made without a read between them.
void Transform::Forget() {
  worldKnown_ = false;
  ++worldVersion_;
  for (Transform* child : children_) child->Moved();
}

// Unlike Forget(), this visits every descendant, because the parent chain changed for them whether
// or not their pose was known.
void Transform::Reparented() {
  ++hierarchyVersion_;
  for (Transform* child : children_) child->Reparented();
}

void Transform::SetPosition(Vector3 position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  Moved();
}

void Transform::SetRotation(Quaternion rotation) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalising
  // keeps rounding errors from building up over repeated turns.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation).normalized();
  Moved();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), localPoint);
}

// Undoes TransformPoint in reverse order: offset, rotation, then scale. An axis with zero scale
// yields 0, since its coordinate cannot be recovered.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
  Vector3 scale = lossyScale();
  Vector3 unrotated = Quaternion::Inverse(rotation()) * (worldPoint - position());
  auto divide = [](float value, float by) { return by == 0.0f ? 0.0f : value / by; };
  return {divide(unrotated.x, scale.x), divide(unrotated.y, scale.y), divide(unrotated.z, scale.z)};
}

void Transform::Translate(Vector3 offset, Space relativeTo) {
  // An offset along the object's own axes is rotated but not scaled, so its length is in world
  // units.
  SetPosition(position() + (relativeTo == Space::Self ? rotation() * offset : offset));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left.
    localRotation_ = (localRotation_ * turn).normalized();
    Moved();
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self) {
    localRotation_ = (localRotation_ * Quaternion::AngleAxis(degrees, axis)).normalized();
    Moved();
  } else {
    SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 direction = worldPoint - position();
  // A point within about a millionth of a unit gives no usable direction, so the rotation stays as
  // it is.
  if (direction.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Moved();
  Reparented();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  // The world pose and the old root's scene must be read before the links change; afterwards they
  // would describe the new parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  int previousSceneId = root().gameObject_->sceneId_;
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  Moved();
  Reparented();
  // The object is told once the new links are in place, so it can compare its new root with the
  // scene it came from.
  gameObject_->OnParentChanged(previousSceneId);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    // World scale 2 under a parent of scale 4 becomes local 0.5. A zero parent scale cannot be
    // divided out, so the world value is stored unchanged.
    auto divide = [](float value, float by) { return by == 0.0f ? value : value / by; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
    Moved();
  }
}

Transform& Transform::root() {
  Transform* top = this;
  while (top->parent_) top = top->parent_;
  return *top;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Follows the first child with a matching name at each level and does not go back to try a
// namesake. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->gameObject_->name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The range is clamped after removal, so the index counts the other siblings: moving A to 2 in
  // A, B, C gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* current = this; current; current = current->parent_) {
    if (current == &ancestor) return true;
  }
  return false;
}

}  // namespace tarvolo
