// Plane geometry of the UI: axis-aligned rectangles and the affine maps that place a rect
// transform's local space in its canvas (anchors, pivot, scale and rotation up the tree).
#pragma once

#include <array>

#include "engine/math.h"

namespace tarvolo {

/// (a.x * b.x, a.y * b.y).
inline Vector2 MultiplyPerAxis(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

struct Rect {
  Vector2 min;
  Vector2 max;

  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vector2 size() const { return max - min; }
  Vector2 center() const { return (min + max) * 0.5f; }
  /// Edges included.
  bool Contains(Vector2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

/// p' = (a * p.x + c * p.y + tx, b * p.x + d * p.y + ty).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D Translation(Vector2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
  /// Scale, then a turn of `degrees` counter-clockwise (the UI's z angle), then `offset`.
  static Affine2D Compose(Vector2 offset, float degrees, Vector2 scale);

  Vector2 Apply(Vector2 point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
  /// This map after `inner`: (this * inner)(p) = this(inner(p)).
  Affine2D operator*(const Affine2D& inner) const;
  /// The inverse map; false when this one squashes the plane (a zero scale).
  bool Invert(Affine2D& inverse) const;
};

/// The four corners of `rect` under `map`: bottom left, top left, top right, bottom right.
std::array<Vector2, 4> MapCorners(const Affine2D& map, const Rect& rect);
/// The smallest axis-aligned rect around the points.
Rect BoundsOf(const std::array<Vector2, 4>& corners);

}  // namespace tarvolo
