/*
 * Answers distance, sweep, overlap and ray queries on spheres, capsules and boxes. Rounded shapes
 * are treated as a segment plus a radius, so pairs without a box share the segment solver, pairs
 * with one box use the segment-to-box search, and two boxes use the separating-axis test.
 * FirstTouch samples Separation along a move, and RayIntersect uses it to turn down rays that
 * start inside a capsule. No state is kept between calls; results come back through reference
 * parameters, which are meaningful only when the function returns true.
 */
#include "engine/physics/shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/transform.h"

namespace tarvolo {

namespace {

constexpr float kTiny = 1e-9f;

bool IsBox(const WorldShape& shape) { return shape.kind == WorldShape::Kind::Box; }

float Component(Vector3 v, int axis) { return v[axis]; }

/// Closest points of segments p1-q1 and p2-q2, as parameters s and t along them.
void ClosestOnSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t) {
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  if (a <= kTiny && e <= kTiny) {
    s = t = 0;
    return;
  }
  if (a <= kTiny) {
    s = 0;
    t = Mathf::Clamp01(f / e);
    return;
  }
  float c = Vector3::Dot(d1, r);
  if (e <= kTiny) {
    t = 0;
    s = Mathf::Clamp01(-c / a);
    return;
  }
  float b = Vector3::Dot(d1, d2);
  float denominator = a * e - b * b;
  // The best s for the two infinite lines, clamped to the first segment. Near-parallel lines make
  // the denominator vanish; s = 0 then serves, and t is worked out from it.
  s = denominator > kTiny ? Mathf::Clamp01((b * f - c * e) / denominator) : 0.0f;
  t = (b * s + f) / e;
  // A t outside its segment is pinned to that end and s is solved again for it. With p1 (0,0,0),
  // q1 (4,0,0), p2 (5,3,0), q2 (5,7,0), s clamps from 1.25 to 1 and t is -0.75; t becomes 0 and s
  // clamps from 20/16 to 1, pairing (4,0,0) with (5,3,0).
  if (t < 0) {
    t = 0;
    s = Mathf::Clamp01(-c / a);
  } else if (t > 1) {
    t = 1;
    s = Mathf::Clamp01((b - c) / a);
  }
}

// Dot products undo the rotation only because the axes are perpendicular and of unit length;
// FromBoxSpace needs the same property to reverse this.
Vector3 ToBoxSpace(const WorldShape& box, Vector3 point) {
  Vector3 offset = point - box.a;
  return {Vector3::Dot(offset, box.axes[0]), Vector3::Dot(offset, box.axes[1]), Vector3::Dot(offset, box.axes[2])};
}

Vector3 FromBoxSpace(const WorldShape& box, Vector3 local) {
  return box.a + box.axes[0] * local.x + box.axes[1] * local.y + box.axes[2] * local.z;
}

// A point inside the box comes back unchanged apart from rounding, so the distance to it is near
// zero and says nothing about depth.
Vector3 ClosestOnBox(const WorldShape& box, Vector3 point) {
  Vector3 local = ToBoxSpace(box, point);
  for (int axis = 0; axis < 3; ++axis) {
    local[axis] = Mathf::Clamp(local[axis], -box.halfExtents[axis], box.halfExtents[axis]);
  }
  return FromBoxSpace(box, local);
}

/// The parameter along segment a-b of its point closest to the box. The squared distance
/// along the segment is a sum of per-axis quadratics that switch on and off where the segment
/// crosses a face plane; between those crossings it is one quadratic, minimised in closed form.
float ClosestOnSegmentToBox(Vector3 a, Vector3 b, const WorldShape& box) {
  if (a == b) return 0;  // a sphere's core: every point of it is the same one
  Vector3 start = ToBoxSpace(box, a);
  Vector3 step = ToBoxSpace(box, b) - start;
  std::array<float, 8> breaks{};
  int breakCount = 0;
  breaks[breakCount++] = 0;
  breaks[breakCount++] = 1;
  for (int axis = 0; axis < 3; ++axis) {
    float along = Component(step, axis);
    if (std::fabs(along) < kTiny) continue;
    for (float face : {box.halfExtents[axis], -box.halfExtents[axis]}) {
      float crossing = (face - Component(start, axis)) / along;
      if (crossing > 0 && crossing < 1) breaks[breakCount++] = crossing;
    }
  }
  // At most eight values: an insertion sort (std::sort here trips a false -Warray-bounds).
  for (int next = 1; next < breakCount; ++next) {
    for (int at = next; at > 0 && breaks[at - 1] > breaks[at]; --at) std::swap(breaks[at - 1], breaks[at]);
  }

  auto squaredDistanceAt = [&](float t) {
    float sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
      float outside = std::fabs(Component(start, axis) + t * Component(step, axis)) - box.halfExtents[axis];
      if (outside > 0) sum += outside * outside;
    }
    return sum;
  };
  float bestT = 0, bestValue = std::numeric_limits<float>::max();
  for (int piece = 0; piece + 1 < breakCount; ++piece) {
    float low = breaks[piece], high = breaks[piece + 1];
    // No face plane is crossed within a piece, so its middle tells which side of each face pair
    // the whole piece lies on.
    float middle = 0.5f * (low + high);
    float quadratic = 0, linear = 0;
    for (int axis = 0; axis < 3; ++axis) {
      float at = Component(start, axis) + middle * Component(step, axis);
      float half = box.halfExtents[axis];
      if (std::fabs(at) <= half) continue;
      // Adds (offset + t * step)^2 to the piece's quadratic, less the constant, which does not
      // move the minimum. With start -3, step 6 and half 1, the first piece is 0 to 1/3 and its
      // middle lies at -2: offset is -2, quadratic 36, linear -24, and the minimum 24 / 72 = 1/3.
      float offset = Component(start, axis) - (at > 0 ? half : -half);
      quadratic += Component(step, axis) * Component(step, axis);
      linear += 2 * offset * Component(step, axis);
    }
    float t = quadratic > kTiny ? Mathf::Clamp(-linear / (2 * quadratic), low, high) : low;
    for (float candidate : {t, low, high}) {
      float value = squaredDistanceAt(candidate);
      if (value < bestValue) {
        bestValue = value;
        bestT = candidate;
      }
    }
  }
  return bestT;
}

// Half the length of the box's shadow on a unit axis. A cube with half extents of 1, turned 45
// degrees about z, gives 0.707 + 0.707 + 0 = 1.414 along x.
float ProjectedRadius(const WorldShape& box, Vector3 axis) {
  return box.halfExtents.x * std::fabs(Vector3::Dot(box.axes[0], axis)) +
         box.halfExtents.y * std::fabs(Vector3::Dot(box.axes[1], axis)) +
         box.halfExtents.z * std::fabs(Vector3::Dot(box.axes[2], axis));
}

/// Separating-axis test of two boxes: the widest gap over the 15 candidate axes, and the axis
/// of least overlap (oriented from `second` towards `first`) for pushing them apart.
float BoxGap(const WorldShape& first, const WorldShape& second, Vector3* leastOverlapAxis = nullptr) {
  std::array<Vector3, 15> candidates;
  int count = 0;
  for (int i = 0; i < 3; ++i) candidates[count++] = first.axes[i];
  for (int i = 0; i < 3; ++i) candidates[count++] = second.axes[i];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      Vector3 cross = Vector3::Cross(first.axes[i], second.axes[j]);
      float length = cross.magnitude();
      // Near-parallel edges give a cross product too short to normalise; skipping it leaves count
      // below 15, and the face axes cover that case.
      if (length > 1e-3f) candidates[count++] = cross / length;
    }
  }
  Vector3 between = first.a - second.a;
  float widestGap = -std::numeric_limits<float>::max();
  for (int index = 0; index < count; ++index) {
    Vector3 axis = candidates[index];
    float along = Vector3::Dot(between, axis);
    float gap = std::fabs(along) - ProjectedRadius(first, axis) - ProjectedRadius(second, axis);
    // When the boxes overlap, the gaps are negative and the widest is the shallowest overlap: of
    // -3, -0.5 and -2 it picks -0.5, a push of 0.5. Ties stay with the earlier axis, so face
    // normals win over edge pairs.
    if (gap > widestGap) {
      widestGap = gap;
      if (leastOverlapAxis) *leastOverlapAxis = along >= 0 ? axis : -axis;
    }
  }
  return widestGap;
}

/// Pushes a rounded segment (a point when a == b) out of a box.
bool PenetrationIntoBox(Vector3 a, Vector3 b, float radius, const WorldShape& box, Vector3& normal, float& depth) {
  Vector3 core = Vector3::LerpUnclamped(a, b, ClosestOnSegmentToBox(a, b, box));
  Vector3 surface = ClosestOnBox(box, core);
  Vector3 away = core - surface;
  float distance = away.magnitude();
  if (distance > 1e-6f) {
    depth = radius - distance;
    normal = away / distance;
    return depth > 0;
  }
  // The core is inside the box: leave through the nearest face.
  Vector3 local = ToBoxSpace(box, core);
  int nearest = 0;
  float nearestDepth = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    float inside = box.halfExtents[axis] - std::fabs(local[axis]);
    if (inside < nearestDepth) {
      nearestDepth = inside;
      nearest = axis;
    }
  }
  normal = local[nearest] >= 0 ? box.axes[nearest] : -box.axes[nearest];
  // The core first travels to the face and then a further radius to clear it: 0.5 inside with
  // radius 1 gives a depth of 1.5.
  depth = nearestDepth + radius;
  return true;
}

// Solves the ray-sphere quadratic, whose leading coefficient is 1 for a unit direction. From 5
// units away, aimed at the centre of a sphere of radius 1, b is -5, c is 24 and the discriminant
// 1, so the distance is 4. Only the nearer root is tried, so a sphere behind or around the origin
// returns false.
bool RayIntersectSphere(Vector3 centre, float radius, Vector3 origin, Vector3 direction, float& distance) {
  Vector3 offset = origin - centre;
  float b = Vector3::Dot(offset, direction);
  float c = offset.sqrMagnitude() - radius * radius;
  float discriminant = b * b - c;
  if (discriminant < 0) return false;
  distance = -b - std::sqrt(discriminant);
  return distance >= 0;
}

// Takes the earliest hit among the two end spheres and the cylinder side between them. Hits on
// sphere parts buried in the capsule need no filter, because a ray from outside has already met
// the surface earlier.
bool RayIntersectCapsule(const WorldShape& capsule, Vector3 origin, Vector3 direction, float& distance,
                         Vector3& normal) {
  Vector3 axis = capsule.b - capsule.a;
  float length = axis.magnitude();
  float best = std::numeric_limits<float>::max();
  for (Vector3 end : {capsule.a, capsule.b}) {
    float hit;
    if (RayIntersectSphere(end, capsule.radius, origin, direction, hit) && hit < best) {
      best = hit;
      normal = (origin + direction * hit - end).normalized();
    }
  }
  if (length > 1e-6f) {
    Vector3 unit = axis / length;
    Vector3 fromStart = origin - capsule.a;
    // Removing the parts along the axis turns the endless cylinder into a circle; sideways need
    // not be of unit length, so this quadratic keeps its leading coefficient a.
    Vector3 sideways = direction - unit * Vector3::Dot(direction, unit);
    Vector3 offset = fromStart - unit * Vector3::Dot(fromStart, unit);
    float a = sideways.sqrMagnitude();
    float b = Vector3::Dot(offset, sideways);
    float c = offset.sqrMagnitude() - capsule.radius * capsule.radius;
    float discriminant = b * b - a * c;
    // A ray parallel to the axis cannot cross the side, so only the end spheres count.
    if (a > kTiny && discriminant >= 0) {
      float hit = (-b - std::sqrt(discriminant)) / a;
      float along = Vector3::Dot(fromStart + direction * hit, unit);
      if (hit >= 0 && along >= 0 && along <= length && hit < best) {
        best = hit;
        normal = (offset + sideways * hit).normalized();
      }
    }
  }
  distance = best;
  return best < std::numeric_limits<float>::max();
}

// Clips the ray against the three pairs of face planes, keeping the latest entry and the earliest
// exit. With half 1, start -5 and along 1, an axis contributes 4 to 6; the ray misses once entry
// passes exit.
bool RayIntersectBox(const WorldShape& box, Vector3 origin, Vector3 direction, float& distance, Vector3& normal) {
  Vector3 start = ToBoxSpace(box, origin);
  Vector3 along = {Vector3::Dot(direction, box.axes[0]), Vector3::Dot(direction, box.axes[1]),
                   Vector3::Dot(direction, box.axes[2])};
  float enter = -std::numeric_limits<float>::max(), leave = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    float half = box.halfExtents[axis];
    if (std::fabs(along[axis]) < kTiny) {
      if (std::fabs(start[axis]) > half) return false;
      continue;
    }
    float near = (-half - start[axis]) / along[axis];
    float far = (half - start[axis]) / along[axis];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      normal = along[axis] > 0 ? -box.axes[axis] : box.axes[axis];
    }
    leave = std::fmin(leave, far);
    if (enter > leave) return false;
  }
  distance = enter;
  // Starting inside leaves enter negative, so such a ray is no hit.
  return enter >= 0;
}

}  // namespace

WorldPose WorldPose::Of(const Transform& transform) {
  return {transform.position(), transform.rotation(), transform.lossyScale()};
}

WorldShape WorldShape::Sphere(Vector3 centre, float radius) {
  WorldShape shape;
  shape.kind = Kind::Sphere;
  shape.a = shape.b = centre;
  shape.radius = radius;
  return shape;
}

WorldShape WorldShape::Capsule(Vector3 end1, Vector3 end2, float radius) {
  WorldShape shape;
  shape.kind = Kind::Capsule;
  shape.a = end1;
  shape.b = end2;
  shape.radius = radius;
  return shape;
}

WorldShape WorldShape::Box(Vector3 centre, Quaternion rotation, Vector3 halfExtents) {
  WorldShape shape;
  shape.kind = Kind::Box;
  shape.a = shape.b = centre;
  // The columns of the rotation's matrix: rotation * right, * up and * forward in one go.
  const Quaternion& q = rotation;
  // Holds only for a unit quaternion; another length would spoil the unit axes ToBoxSpace needs. A
  // quarter turn about z (z = w = 0.7071) makes axes[0] (0, 1, 0).
  shape.axes[0] = {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y)};
  shape.axes[1] = {2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x)};
  shape.axes[2] = {2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y)};
  shape.halfExtents = halfExtents;
  return shape;
}

Aabb WorldShape::bounds() const {
  if (kind != Kind::Box) {
    Vector3 grow = Vector3::one() * radius;
    return {shape_detail::Lesser(a, b) - grow, shape_detail::Greater(a, b) + grow};
  }
  Vector3 extent;
  for (int axis = 0; axis < 3; ++axis) {
    extent[axis] = std::fabs(axes[0][axis]) * halfExtents.x + std::fabs(axes[1][axis]) * halfExtents.y +
                   std::fabs(axes[2][axis]) * halfExtents.z;
  }
  return {a - extent, a + extent};
}

WorldShape WorldShape::Translated(Vector3 offset) const {
  WorldShape moved = *this;
  // Both ends move, which keeps b equal to a for spheres and boxes.
  moved.a += offset;
  moved.b += offset;
  return moved;
}

float WorldShape::thickness() const {
  if (kind != Kind::Box) return 2 * radius;
  return 2 * std::fmin(halfExtents.x, std::fmin(halfExtents.y, halfExtents.z));
}

float Separation(const WorldShape& first, const WorldShape& second) {
  if (IsBox(first) && IsBox(second)) return BoxGap(first, second);
  if (IsBox(first) || IsBox(second)) {
    const WorldShape& box = IsBox(first) ? first : second;
    const WorldShape& rounded = IsBox(first) ? second : first;
    Vector3 core = Vector3::LerpUnclamped(rounded.a, rounded.b, ClosestOnSegmentToBox(rounded.a, rounded.b, box));
    // Once the core is inside the box this stays at about -radius however deep it goes, so it
    // tells touch, not depth; Penetration measures depth.
    return (core - ClosestOnBox(box, core)).magnitude() - rounded.radius;
  }
  float s, t;
  ClosestOnSegments(first.a, first.b, second.a, second.b, s, t);
  Vector3 gap = Vector3::LerpUnclamped(first.a, first.b, s) - Vector3::LerpUnclamped(second.a, second.b, t);
  return gap.magnitude() - first.radius - second.radius;
}

bool FirstTouch(const WorldShape& mover, Vector3 displacement, const WorldShape& other, float& fraction) {
  // Along a straight move the separation of two convex shapes is convex and changes no faster
  // than the move itself, so a search for its minimum finds every touch a sweep can make.
  auto separationAt = [&](float t) { return Separation(mover.Translated(displacement * (t - 1)), other); };
  const float length = displacement.magnitude();
  float low = 0, high = 1;
  float atLow = separationAt(0);
  if (atLow <= 0) {
    fraction = 0;
    return true;
  }
  float atHigh = length > 1e-7f ? separationAt(1) : atLow;
  // Convexity makes the touching stretch one interval, so halving between the separated start and
  // a known touch closes in on where it begins. The touching side is returned, so separation is
  // zero or less at the reported fraction.
  auto bisect = [&](float touching) {
    float apart = 0;
    for (int iteration = 0; iteration < 32 && (touching - apart) * length > 1e-5f; ++iteration) {
      float middle = 0.5f * (apart + touching);
      (separationAt(middle) <= 0 ? touching : apart) = middle;
    }
    fraction = touching;
    return true;
  };
  if (atHigh <= 0) return bisect(1);
  for (int iteration = 0; iteration < 64; ++iteration) {
    float span = (high - low) * length;
    // Separation falls by at most the distance moved, so this is the lowest it could reach within
    // the span. With 3 and 2 at the ends and a span of 4 the bound is (3 + 2 - 4) / 2 = 0.5, hence
    // no touch.
    if ((atLow + atHigh - span) * 0.5f > 0 || span < 1e-5f) return false;
    float third1 = low + (high - low) / 3, third2 = high - (high - low) / 3;
    float at1 = separationAt(third1), at2 = separationAt(third2);
    if (at1 <= 0) return bisect(third1);
    if (at2 <= 0) return bisect(third2);
    if (at1 < at2) {
      high = third2;
      atHigh = at2;
    } else {
      low = third1;
      atLow = at1;
    }
  }
  return false;
}

bool Penetration(const WorldShape& first, const WorldShape& second, Vector3& normal, float& depth) {
  if (IsBox(first) && IsBox(second)) {
    float gap = BoxGap(first, second, &normal);
    depth = -gap;
    return depth > 0;
  }
  if (IsBox(second)) return PenetrationIntoBox(first.a, first.b, first.radius, second, normal, depth);
  if (IsBox(first)) {
    bool overlapping = PenetrationIntoBox(second.a, second.b, second.radius, first, normal, depth);
    // The box test pushes the rounded shape, here second, out of the box; the caller wants the
    // direction for first.
    normal = -normal;
    return overlapping;
  }
  float s, t;
  ClosestOnSegments(first.a, first.b, second.a, second.b, s, t);
  Vector3 away = Vector3::LerpUnclamped(first.a, first.b, s) - Vector3::LerpUnclamped(second.a, second.b, t);
  float distance = away.magnitude();
  depth = first.radius + second.radius - distance;
  if (depth <= 0) return false;
  normal = distance > 1e-6f ? away / distance : Vector3::up();
  return true;
}

bool RayIntersect(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                  Vector3& normal) {
  bool hit = false;
  switch (shape.kind) {
    case WorldShape::Kind::Sphere:
      hit = (origin - shape.a).sqrMagnitude() > shape.radius * shape.radius &&
            RayIntersectSphere(shape.a, shape.radius, origin, direction, distance);
      if (hit) normal = (origin + direction * distance - shape.a).normalized();
      break;
    case WorldShape::Kind::Capsule:
      // A sphere of radius 0 stands for the origin, so this is its distance from the capsule's
      // surface; RayIntersectCapsule relies on starting outside.
      hit = Separation(WorldShape::Sphere(origin, 0), shape) > 0 &&
            RayIntersectCapsule(shape, origin, direction, distance, normal);
      break;
    case WorldShape::Kind::Box:
      hit = RayIntersectBox(shape, origin, direction, distance, normal);
      break;
  }
  return hit && distance <= maxDistance;
}

}  // namespace tarvolo
