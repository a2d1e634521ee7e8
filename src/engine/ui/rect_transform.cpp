/*
 * Lays out UI elements from anchors, pivot and offsets, and maps between local, canvas and screen
 * space. Sizes and transforms are found by recursing through parent elements up to the canvas,
 * without caching, so a changed field shows in the next query. The local origin is the pivot,
 * which both the rect and the mapping to the canvas rely on.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace tarvolo {

const MethodTable& RectTransform::Methods() {
  static const MethodTable table;
  return table;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::rect() const {
  Vector2 span;
  if (Canvas* own = GetComponent<Canvas>()) {
    span = own->size();
  } else {
    // In a parent 200 wide, anchors 0.25 and 0.75 with a sizeDelta of 20 give 100 + 20 = 120.
    span = MultiplyPerAxis(ParentRect().size(), anchorMax - anchorMin) + sizeDelta;
  }
  // A span of 100 with pivot 0.25 runs from -25 to 75.
  return {-MultiplyPerAxis(span, pivot), MultiplyPerAxis(span, Vector2::one() - pivot)};
}

// Finds the nearest object above with a canvas or a RectTransform, skipping objects with neither.
// The canvas is tested first because one object may carry both, so at most one result is set.
void RectTransform::FindParentElement(const Canvas*& root, const RectTransform*& parent) const {
  root = nullptr;
  parent = nullptr;
  for (const Transform* above = transform().parent(); above; above = above->parent()) {
    const GameObject& object = above->gameObject();
    if ((root = object.GetComponent<Canvas>())) return;
    if ((parent = object.GetComponent<RectTransform>())) return;
  }
}

Rect RectTransform::ParentRect() const {
  const Canvas* root = nullptr;
  const RectTransform* parent = nullptr;
  FindParentElement(root, parent);
  return root ? root->rect() : parent ? parent->rect() : Rect{};
}

Rect RectTransform::ParentRect(Affine2D& parentToCanvas) const {
  parentToCanvas = {};
  const Canvas* root = nullptr;
  const RectTransform* parent = nullptr;
  FindParentElement(root, parent);
  // Directly under a canvas the map keeps its default, as that rect is already in canvas units.
  if (parent) parentToCanvas = parent->localToCanvas();
  return root ? root->rect() : parent ? parent->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  Vector2 low = parent.min + MultiplyPerAxis(parent.size(), anchorMin);
  Vector2 high = parent.min + MultiplyPerAxis(parent.size(), anchorMax);
  // The pivot also picks the point between the anchors: across -100 to 100, pivot 0.25 gives -50.
  return low + MultiplyPerAxis(high - low, pivot);
}

Affine2D RectTransform::localToCanvas() const {
  // Shifting by the pivot's share of the size puts the canvas's bottom left corner at zero.
  if (Canvas* own = GetComponent<Canvas>()) return Affine2D::Translation(MultiplyPerAxis(own->size(), pivot));
  Affine2D parentToCanvas;
  Rect parent = ParentRect(parentToCanvas);
  // The z angle as the transform turns the x axis, so the UI follows the engine's rotations.
  Vector3 turnedRight = transform().localRotation() * Vector3::right();
  float degrees = std::atan2(turnedRight.y, turnedRight.x) * Mathf::Rad2Deg;
  Vector3 scale = transform().localScale();
  return parentToCanvas * Affine2D::Compose(AnchorReference(parent) + anchoredPosition, degrees, {scale.x, scale.y});
}

std::array<Vector2, 4> RectTransform::canvasCorners() const { return MapCorners(localToCanvas(), rect()); }

Rect RectTransform::canvasRect() const { return BoundsOf(canvasCorners()); }

Rect RectTransform::screenRect() const {
  Rect bounds = canvasRect();
  float scale = canvas() ? canvas()->scaleFactor() : 1.0f;
  return {bounds.min * scale, bounds.max * scale};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Canvas* root = canvas();
  Vector2 canvasPoint = root ? root->ScreenToCanvasPoint(screen) : screen;
  Affine2D canvasToLocal;
  // A map that cannot be inverted leaves no local point to test, so nothing is hit. Testing in
  // local space makes a rotated element answer for its own edges, not its bounding box.
  if (!localToCanvas().Invert(canvasToLocal)) return false;
  return rect().Contains(canvasToLocal.Apply(canvasPoint));
}

Vector2 RectTransform::canvasPosition() const { return localToCanvas().Apply(Vector2::zero()); }

void RectTransform::SetCanvasPosition(Vector2 canvasPoint) {
  if (GetComponent<Canvas>()) return;  // a canvas always covers the screen
  Affine2D parentToCanvas, canvasToParent;
  Rect parent = ParentRect(parentToCanvas);
  if (!parentToCanvas.Invert(canvasToParent)) return;
  // Solves localToCanvas() for the offset: the pivot sits at the anchor reference plus
  // anchoredPosition in the parent's space.
  anchoredPosition = canvasToParent.Apply(canvasPoint) - AnchorReference(parent);
}

}  // namespace tarvolo
