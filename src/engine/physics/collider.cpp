/*
 * Turns collider settings and a pose into world-space shapes, and keeps a collider registered with
 * the physics world while it is enabled. Each ShapeAt works only from the pose passed in and the
 * collider's own fields.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/physics_world.h"

namespace tarvolo {

namespace {

// A mirrored object has a negative scale, which must not make a radius or an edge negative.
Vector3 Absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 CentreAt(const WorldPose& pose, Vector3 localCentre) {
  return pose.position + pose.rotation * Vector3::Scale(pose.scale, localCentre);
}

}  // namespace

void Collider::OnEnable() { PhysicsWorld::Of(engine()).Add(*this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // While registered, the world's own table of bodies answers without searching components.
  if (world_) return world_->BodyOf(*this);
  for (const Transform* current = &transform(); current; current = current->parent()) {
    Rigidbody* body = current->gameObject().GetComponent<Rigidbody>();
    if (body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

const MethodTable& SphereCollider::Methods() {
  static const MethodTable table;
  return table;
}

WorldShape SphereCollider::ShapeAt(const WorldPose& pose) const {
  Vector3 scale = Absolute(pose.scale);
  return WorldShape::Sphere(CentreAt(pose, center), radius * std::max({scale.x, scale.y, scale.z}));
}

const MethodTable& BoxCollider::Methods() {
  static const MethodTable table;
  return table;
}

WorldShape BoxCollider::ShapeAt(const WorldPose& pose) const {
  // Edges are halved: size 2 at scale 3 gives 3.
  return WorldShape::Box(CentreAt(pose, center), pose.rotation, Vector3::Scale(Absolute(pose.scale), size) * 0.5f);
}

const MethodTable& CapsuleCollider::Methods() {
  static const MethodTable table;
  return table;
}

WorldShape CapsuleCollider::ShapeAt(const WorldPose& pose) const {
  int axis = std::clamp(direction, 0, 2);
  Vector3 scale = Absolute(pose.scale);
  float along = scale[axis];
  float across = std::fmax(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  float scaledRadius = radius * across;
  // The caps count towards height: height 2 and radius 0.5 at scale 1 leave 0.5 on each side of
  // the centre. A height below twice the radius gives 0, a sphere.
  float halfSegment = std::fmax(0.0f, 0.5f * height * along - scaledRadius);
  Vector3 localAxis;
  localAxis[axis] = 1;
  Vector3 offset = pose.rotation * localAxis * halfSegment;
  Vector3 centre = CentreAt(pose, center);
  return WorldShape::Capsule(centre - offset, centre + offset, scaledRadius);
}

}  // namespace tarvolo
