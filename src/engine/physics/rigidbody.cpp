/*
 * Joins a body to its engine's physics world while enabled, and turns forces into pending
 * acceleration or an immediate velocity change.
 */
#include "engine/physics/rigidbody.h"

#include "engine/game_object.h"
#include "engine/physics/physics_world.h"

namespace tarvolo {

const MethodTable& Rigidbody::Methods() {
  static const MethodTable table;
  return table;
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(engine()).Add(*this); }

void Rigidbody::OnDisable() {
  // Uses the stored pointer, since PhysicsWorld::Of could create a world here.
  if (world_) world_->Remove(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // Zero or negative mass gives 0, so Force and Impulse then add nothing; with mass 2, an Impulse
  // of 10 adds 5.
  float perMass = mass > 0 ? 1 / mass : 0;
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force * perMass; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity += force * perMass; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::MovePosition(Vector3 position) { transform().SetPosition(position); }

void Rigidbody::MoveRotation(Quaternion rotation) { transform().SetRotation(rotation); }

Vector3 Rigidbody::position() const { return transform().position(); }

}  // namespace tarvolo
