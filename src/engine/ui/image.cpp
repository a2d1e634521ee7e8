/*
 * Cuts an image's rect down to its filled part, measuring from the edge the origin selects.
 */
#include "engine/ui/image.h"

#include "engine/ui/rect_transform.h"

namespace tarvolo {

const MethodTable& Image::Methods() {
  static const MethodTable table;
  return table;
}

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

Rect Image::visibleRect() const {
  RectTransform* place = rectTransform();
  Rect whole = place ? place->rect() : Rect{};
  if (type != ImageType::Filled || fillMethod == FillMethod::Radial360) return whole;
  Rect part = whole;
  if (fillMethod == FillMethod::Horizontal) {
    float width = whole.width() * fillAmount_;
    // A rect from -50 to 50 filled to 0.25 spans -50 to -25 for origin 0, and 25 to 50 for any
    // other.
    if (fillOrigin == 0) part.max.x = whole.min.x + width;
    else part.min.x = whole.max.x - width;
  } else {
    float height = whole.height() * fillAmount_;
    if (fillOrigin == 0) part.max.y = whole.min.y + height;
    else part.min.y = whole.max.y - height;
  }
  return part;
}

}  // namespace tarvolo
