/*
 * Fits the game's drawing area into a window, centring a strip when the window is too wide.
 */
#include "app/desktop/portrait_area.h"

#include <algorithm>
#include <cmath>

namespace tarvolo {

Rect PortraitArea(Vector2 drawable) {
  if (drawable.x <= 0 || drawable.y <= 0 || drawable.x <= drawable.y * kWidestPortraitAspect) {
    return {Vector2::zero(), drawable};
  }
  // For 1920 x 1080 the width is 607.2, rounded to 607; left is 656.5, floored to 656. The minimum
  // of 1 keeps a very low window from getting an empty area.
  const float width = std::max(1.0f, std::round(drawable.y * kWidestPortraitAspect));
  const float left = std::floor((drawable.x - width) / 2);
  return {{left, 0}, {left + width, drawable.y}};
}

}  // namespace tarvolo
