/*
 * Builds, chains and inverts the affine maps of the UI, and takes a rect through a map to its
 * corners and their bounds.
 */
#include "engine/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace tarvolo {

// The columns are the images of the x and y axes. With 90 degrees and a scale of (2, 1), the point
// (1, 0) lands on (0, 2) before the offset is added.
Affine2D Affine2D::Compose(Vector2 offset, float degrees, Vector2 scale) {
  float radians = degrees * Mathf::Deg2Rad;
  float cosine = std::cos(radians), sine = std::sin(radians);
  return {cosine * scale.x, sine * scale.x, -sine * scale.y, cosine * scale.y, offset.x, offset.y};
}

Affine2D Affine2D::operator*(const Affine2D& inner) const {
  return {a * inner.a + c * inner.b,  b * inner.a + d * inner.b,  a * inner.c + c * inner.d,
          b * inner.c + d * inner.d,  a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

// On false, inverse is left as it was. The offset is undone by running it through the inverted
// linear part and negating it.
bool Affine2D::Invert(Affine2D& inverse) const {
  float determinant = a * d - b * c;
  if (std::fabs(determinant) < 1e-12f) return false;
  float ia = d / determinant, ib = -b / determinant, ic = -c / determinant, id = a / determinant;
  inverse = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  return true;
}

std::array<Vector2, 4> MapCorners(const Affine2D& map, const Rect& rect) {
  return {map.Apply(rect.min), map.Apply({rect.min.x, rect.max.y}), map.Apply(rect.max),
          map.Apply({rect.max.x, rect.min.y})};
}

Rect BoundsOf(const std::array<Vector2, 4>& corners) {
  // Starts from a corner, not from an empty rect, which would pull the origin into the bounds.
  Rect bounds{corners[0], corners[0]};
  for (Vector2 corner : corners) {
    bounds.min = {std::min(bounds.min.x, corner.x), std::min(bounds.min.y, corner.y)};
    bounds.max = {std::max(bounds.max.x, corner.x), std::max(bounds.max.y, corner.y)};
  }
  return bounds;
}

}  // namespace tarvolo
