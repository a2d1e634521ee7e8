// A body the physics world moves: by its velocity, by gravity and by forces, stopped by solid
// colliders. The colliders on its object and below it (down to another Rigidbody) are its
// shape. A kinematic body is moved only by code (MovePosition or its transform); it still
// sweeps its colliders for trigger contacts and reports them to its own object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace tarvolo {

class PhysicsWorld;

enum class ForceMode {
  Force,           ///< continuous, mass-dependent: spread over the next physics step
  Acceleration,    ///< continuous, mass-independent: spread over the next physics step
  Impulse,         ///< at once, mass-dependent
  VelocityChange,  ///< at once, mass-independent
};

class Rigidbody final : public Component {
  TARVOLO_COMPONENT(Rigidbody)

 public:
  /// Units per second, world space. Ignored while kinematic.
  Vector3 velocity;
  float mass = 1;
  /// Share of the velocity lost per second to the air.
  float drag = 0;
  bool useGravity = true;
  bool isKinematic = false;

  bool wantsUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Moves the body at once; the next physics step sweeps it from where it stood at the last
  /// step to here, so nothing on the way is missed.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);
  Vector3 position() const;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  std::size_t worldIndex_ = 0;
  Vector3 pendingAcceleration_;  // from Force and Acceleration since the last step
  std::uint64_t stepStamp_ = 0;  // the step in which stepSlot_ was given
  int stepSlot_ = -1;
};

}  // namespace tarvolo
