// Placement of a UI element inside its parent element (or its canvas): anchors as fractions
// of the parent's rect, a pivot as a fraction of its own rect, a size added to the anchors'
// span and a position of the pivot relative to the anchors' reference point. Scale and
// rotation are the element's Transform: its localScale (x, y) and its local z angle
// (counter-clockwise), both about the pivot. The Transform's position is not used for UI.
//
// All sizes and positions are in UI units (see Canvas).
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_geometry.h"

namespace tarvolo {

class Canvas;

class RectTransform : public Component {
  TARVOLO_COMPONENT(RectTransform)

 public:
  bool wantsUpdates() const override { return false; }

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition;

  /// The canvas this element belongs to (the nearest above it, itself included), or nullptr.
  Canvas* canvas() const;

  /// Own rect in local units, with the pivot at the origin.
  Rect rect() const;
  /// Maps local units (pivot at the origin) to canvas units.
  Affine2D localToCanvas() const;
  /// Corners in canvas units: bottom left, top left, top right, bottom right.
  std::array<Vector2, 4> canvasCorners() const;
  /// The axis-aligned bounds of the element in canvas units, and in screen pixels.
  Rect canvasRect() const;
  Rect screenRect() const;
  bool ContainsScreenPoint(Vector2 screen) const;

  /// Where the pivot is, in canvas units.
  Vector2 canvasPosition() const;
  /// Moves the element (by its anchored position) so its pivot lands on a canvas point.
  void SetCanvasPosition(Vector2 canvasPoint);

 private:
  /// The parent's rect in the parent's local units and the map from there to the canvas.
  Rect ParentRect(Affine2D& parentToCanvas) const;
  /// The parent's rect alone: the map to the canvas costs a walk to the root.
  Rect ParentRect() const;
  /// The nearest element above (plain objects between elements only group them), or the
  /// canvas when that comes first; both null at the top.
  void FindParentElement(const Canvas*& root, const RectTransform*& parent) const;
  /// The point of the parent's rect that anchoredPosition is measured from.
  Vector2 AnchorReference(const Rect& parent) const;
};

}  // namespace tarvolo
