// The root of a scene's UI. Canvas units ("UI units") are measured from the bottom left of
// the screen; the canvas covers the whole screen, so its size in UI units is the screen size
// divided by the scale factor (screen pixels per UI unit). The scale factor comes from the
// CanvasScaler on the same object, or is 1 without one.
//
// Drawing order: canvases by `sortingOrder` (higher on top), then each canvas's elements
// depth first in child order, so a later sibling and its children are drawn over an earlier
// one. The hit test follows the same order.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/ui_geometry.h"

namespace tarvolo {

class Graphic;

class Canvas : public Component {
  TARVOLO_COMPONENT(Canvas)

 public:
  bool wantsUpdates() const override { return false; }
  /// Makes sure the engine turns taps into clicks.
  void Awake() override;

  int sortingOrder = 0;

  /// Screen pixels per UI unit.
  float scaleFactor() const;
  /// Canvas size in UI units.
  Vector2 size() const;
  Rect rect() const { return {Vector2::zero(), size()}; }

  Vector2 ScreenToCanvasPoint(Vector2 screen) const { return screen / scaleFactor(); }
  Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const { return canvasPoint * scaleFactor(); }

  /// The graphics under this canvas that are active and enabled, in drawing order.
  std::vector<Graphic*> GraphicsInDrawOrder() const;
};

/// Makes a canvas designed at `referenceResolution` fit any screen. The scale factor blends
/// matching the width (0) and matching the height (1) geometrically:
///   scale = (W / refW)^(1 - match) * (H / refH)^match
/// so 0 keeps the reference width across the screen and 1 the reference height.
class CanvasScaler : public Component {
  TARVOLO_COMPONENT(CanvasScaler)

 public:
  bool wantsUpdates() const override { return false; }

  Vector2 referenceResolution{750, 1334};
  float matchWidthOrHeight = 0;

  float ScaleFactorFor(Vector2 screenSize) const;
};

}  // namespace tarvolo
