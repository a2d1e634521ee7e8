/*
 * Ages a text by frame time. timeVal doubles as the colour blend, and nothing here resets it or
 * speedUp, so a reused text needs both set again.
 */
#include "level/move_up_on_ui.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tarvolo {

const MethodTable& MoveUpOnUI::Methods() {
  static const MethodTable table;
  return table;
}

void MoveUpOnUI::Awake() {
  if (!rect) rect = GetComponent<RectTransform>();
  if (!txtContent) txtContent = GetComponent<Text>();
}

void MoveUpOnUI::Update() {
  const float dt = time().deltaTime;
  timeVal += dt;
  speedUp = std::max(speedUp - kSlowdown * dt, 0.0f);
  // At 60 frames a second the default speed adds up to about 177 units.
  if (RectTransform* place = rect.Get()) place->anchoredPosition.y += speedUp;
  if (Text* text = txtContent.Get()) text->color = Color::Lerp(colorA, colorB, timeVal);
  if (timeVal >= 1) gameObject().SetActive(false);
}

}  // namespace tarvolo
