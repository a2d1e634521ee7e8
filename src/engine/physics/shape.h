// Collider shapes in world space and the geometric questions the physics world asks of them.
// Every shape is a convex core (a point, a segment or a box) grown by a radius: a sphere is a
// point core, a capsule a segment core, a box a box core with radius 0. That keeps the tests
// few: distances between cores, minus the radii.
#pragma once

#include "engine/math.h"

namespace tarvolo {

class Transform;

namespace shape_detail {
// std::min and std::max rather than fmin/fmax: these run for every collider every step, and
// fmin's NaN rules keep it from compiling to a single instruction.
inline Vector3 Lesser(Vector3 a, Vector3 b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
inline Vector3 Greater(Vector3 a, Vector3 b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}
}  // namespace shape_detail

/// Axis-aligned bounds.
struct Aabb {
  Vector3 min;
  Vector3 max;

  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
  }
  Aabb Grown(float margin) const { return {min - Vector3::one() * margin, max + Vector3::one() * margin}; }
  static Aabb Union(const Aabb& a, const Aabb& b) {
    return {shape_detail::Lesser(a.min, b.min), shape_detail::Greater(a.max, b.max)};
  }
};

/// Where a transform is in the world, with the product of the scales up its hierarchy.
struct WorldPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();

  static WorldPose Of(const Transform& transform);
};

struct WorldShape {
  enum class Kind { Sphere, Capsule, Box };

  Kind kind = Kind::Sphere;
  Vector3 a;              ///< sphere and box: centre; capsule: one end of the segment
  Vector3 b;              ///< capsule: the other end; sphere and box: equal to a
  float radius = 0;       ///< sphere and capsule
  Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};  ///< box, unit length
  Vector3 halfExtents;    ///< box, along its axes

  static WorldShape Sphere(Vector3 centre, float radius);
  static WorldShape Capsule(Vector3 end1, Vector3 end2, float radius);
  static WorldShape Box(Vector3 centre, Quaternion rotation, Vector3 halfExtents);

  Aabb bounds() const;
  WorldShape Translated(Vector3 offset) const;
  /// The smallest extent across the shape: a move shorter than half of it cannot skip over it.
  float thickness() const;
  bool operator==(const WorldShape&) const = default;
};

/// How far apart two shapes are: positive when apart, zero or less when they touch. For two
/// boxes it is the widest gap along a separating axis, a lower bound of the true distance.
/// Either way it changes by at most the length of a translation of one of the shapes.
float Separation(const WorldShape& first, const WorldShape& second);

/// Moving `mover` by `displacement` ends where `mover` is given. True when it touches `other`
/// somewhere along the way; `fraction` (0 to 1) says where the touch begins.
bool FirstTouch(const WorldShape& mover, Vector3 displacement, const WorldShape& other, float& fraction);

/// How far `first` reaches into `second`, and the unit direction that pushes it out. False
/// when they do not overlap.
bool Penetration(const WorldShape& first, const WorldShape& second, Vector3& normal, float& depth);

/// The first point where a ray from `origin` along the unit `direction` enters the shape,
/// within `maxDistance`. A ray that starts inside the shape does not hit it.
bool RayIntersect(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                  Vector3& normal);

}  // namespace tarvolo
