// Colliders: a sphere, a box or a capsule on an object of any hierarchy, solid or a trigger.
// Centre and sizes are in the object's local space and follow its world scale. A collider
// takes part in physics while it is enabled on an active object; which rigid body it belongs
// to is the nearest enabled Rigidbody on its object or above it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/component.h"
#include "engine/physics/shape.h"

namespace tarvolo {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  /// A trigger reports contacts (OnTriggerEnter / OnTriggerExit) and stops nothing.
  bool isTrigger = false;
  /// The shape's centre in the object's local space.
  Vector3 center;
  /// How much a dynamic body sliding on this surface is slowed, 0 to 1 (the two surfaces' mean).
  float friction = 0.6f;
  /// Share of the speed into the surface kept as a bounce, 0 to 1 (the two surfaces' mean).
  float bounciness = 0;

  bool wantsUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  /// The shape where the object is now.
  WorldShape worldShape() const { return ShapeAt(WorldPose::Of(transform())); }
  Aabb bounds() const { return worldShape().bounds(); }
  Rigidbody* attachedRigidbody() const;
  /// Changes with every time the collider joins the physics world; 0 while it is not in it.
  std::uint64_t worldSerial() const { return worldSerial_; }

  virtual WorldShape ShapeAt(const WorldPose& pose) const = 0;
  /// The numbers of the shape besides its object's pose: a shape worked out before holds
  /// while these and the pose stay the same.
  using ShapeParams = std::array<float, 7>;
  virtual ShapeParams shapeParams() const = 0;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;   // set while registered
  std::uint64_t worldSerial_ = 0;   // new for every registration; 0 while not registered
  std::size_t worldIndex_ = 0;
};

class SphereCollider final : public Collider {
  TARVOLO_COMPONENT(SphereCollider)

 public:
  /// Scaled by the largest axis of the world scale.
  float radius = 0.5f;

  WorldShape ShapeAt(const WorldPose& pose) const override;
  ShapeParams shapeParams() const override { return {center.x, center.y, center.z, radius}; }
};

class BoxCollider final : public Collider {
  TARVOLO_COMPONENT(BoxCollider)

 public:
  /// Full edge lengths along the object's local axes.
  Vector3 size = Vector3::one();

  WorldShape ShapeAt(const WorldPose& pose) const override;
  ShapeParams shapeParams() const override { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
};

class CapsuleCollider final : public Collider {
  TARVOLO_COMPONENT(CapsuleCollider)

 public:
  enum Axis { X = 0, Y = 1, Z = 2 };

  /// Scaled by the larger of the two axes across the capsule.
  float radius = 0.5f;
  /// End to end, caps included; scaled along the capsule's axis. Never shorter than 2 radius.
  float height = 2.0f;
  /// The local axis the capsule lies along: 0 x, 1 y, 2 z.
  int direction = Y;

  WorldShape ShapeAt(const WorldPose& pose) const override;
  ShapeParams shapeParams() const override {
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
  }
};

}  // namespace tarvolo
