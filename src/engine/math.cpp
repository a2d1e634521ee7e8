/*
 * Implements the vector and quaternion operations that are too long for the header. Degenerate
 * input such as a zero-length vector gets a defined result (zero, identity or the target itself)
 * in place of a division by zero. Angles go in and come out in degrees, with radians used only
 * inside. The quaternion functions build on one another: Euler and FromToRotation go through
 * AngleAxis, and Slerp and RotateTowards through SlerpUnclamped.
 */
#include "engine/math.h"

#include <cstdio>

namespace tarvolo {

Vector2 Vector2::normalized() const {
  float length = magnitude();
  return length > 1e-5f ? *this / length : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
  Vector2 delta = target - current;
  float distance = delta.magnitude();
  // The zero test matters when maxDistance is negative: the first test then fails even at the
  // target, and the division below would yield NaN. A negative step moves away from the target.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

Vector3 Vector3::normalized() const {
  float length = magnitude();
  return length > 1e-5f ? *this / length : zero();
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient slightly past 1, where acos returns NaN.
  float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float unsignedAngle = Angle(from, to);
  // The sign is that of the turn about axis. When the cross product is perpendicular to axis or
  // zero, the angle stays positive.
  return Dot(axis, Cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 delta = target - current;
  float distance = delta.magnitude();
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float length = v.magnitude();
  return length > maxLength ? v / length * maxLength : v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float squared = onNormal.sqrMagnitude();
  if (squared < 1e-12f) return zero();
  return onNormal * (Dot(v, onNormal) / squared);
}

// A near-zero normal projects to zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 unit = axis.normalized();
  if (unit.sqrMagnitude() == 0.0f) return identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  // The rightmost factor acts first: z, then x, then y. eulerAngles undoes exactly this order, so
  // the two must change together.
  return AngleAxis(yDegrees, Vector3::up()) * AngleAxis(xDegrees, Vector3::right()) *
         AngleAxis(zDegrees, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-10f) {
    // Forward is parallel to up: any perpendicular right will do; pick one that is stable.
    r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
  }
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by s, so the case is chosen to keep s well above zero. Identity has trace
  // 3, giving s = 4 and w = 1. A half turn about y has trace -1 and m11 = 1, so the third branch
  // gives s = 4 and y = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float cosine = Vector3::Dot(a, b);
  if (cosine > 0.999999f) return identity();
  if (cosine < -0.999999f) {
    // Opposite vectors have no cross product to turn about, so any axis perpendicular to a serves.
    // Crossing with right fails when a lies along x, and up then takes over.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 axis = Vector3::Cross(a, b);
  // Normalizing (sin, 1 + cos) of the full angle gives the sine and cosine of half of it. At 90
  // degrees, (1, 1) becomes (0.707, 0.707), which is 45 degrees, with no trigonometric call.
  return Quaternion{axis.x, axis.y, axis.z, 1.0f + cosine}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float dot = std::fmin(std::fabs(Dot(a, b)), 1.0f);
  // Rotations less than about 0.16 degrees apart count as equal, and RotateTowards then snaps to
  // its target.
  return dot > 0.999999f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosine = Dot(a, b);
  if (cosine < 0.0f) {
    // Negating b leaves its rotation unchanged but makes the blend take the shorter way round.
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  // Close to parallel, sinTheta nears zero and the weights below lose precision, so a normalized
  // linear blend stands in.
  if (cosine > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(cosine);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshooting.
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::normalized() const {
  float length = std::sqrt(x * x + y * y + z * z + w * w);
  if (length < 1e-12f) return identity();
  return {x / length, y / length, z / length, w / length};
}

// The product applies o first and then this rotation; swapping the operands generally changes the
// result.
Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Holds for unit quaternions only, as nothing here normalizes.
Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix entries of q = qy * qx * qz; sin(x) = -m12.
  Quaternion q = normalized();
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.9999f) {
    // Gimbal lock: fold z into y.
    ex = std::asin(sinX);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    // With x at 90 degrees either way, y and z turn about the same line, so only their combination
    // can be recovered.
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  }
  auto wrap = [](float radians) {
    float degrees = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
    // A tiny negative angle such as -0.0001 would wrap to 359.9999; it reads as 0 instead.
    return degrees >= 359.9995f ? 0.0f : degrees;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

std::string ToString(Vector3 v) {
  char buffer[96];
  // Very large components can exceed the buffer; snprintf then cuts the text short and still
  // terminates it.
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buffer;
}

}  // namespace tarvolo
