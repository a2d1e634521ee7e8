// A UI image: a sprite (or a plain rectangle without one) tinted by its colour, optionally
// filled only in part (progress bars, countdowns, wheels).
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_geometry.h"

namespace tarvolo {

enum class ImageType { Simple, Filled };
/// Horizontal fills from the left (origin 0) or the right (origin 1); vertical from the
/// bottom (0) or the top (1); radial turns from the top (origin 0), right (1), bottom (2) or
/// left (3), clockwise or not.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  TARVOLO_COMPONENT(Image)

 public:
  /// Resource path of the sprite ("BossIcons/Boss_Icon_007"); empty draws a plain rectangle.
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount);

  /// The part of the rect drawn, in local units (pivot at the origin): the whole rect unless
  /// the image is filled horizontally or vertically. A radial fill draws a sector of the
  /// whole rect, which the renderer cuts from fillAmount, fillOrigin and fillClockwise.
  Rect visibleRect() const;

 private:
  float fillAmount_ = 1;
};

}  // namespace tarvolo
