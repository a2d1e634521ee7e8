/*
 * Fetches a graphic's place by a component lookup on each call.
 */
#include "engine/ui/graphic.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace tarvolo {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace tarvolo
