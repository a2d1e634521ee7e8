// A marker that hovers above a character: it follows the character across the ground at
// once, eases to 2.5 above its head, and spins.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace tarvolo {

class IndicatorConroller : public Component {
  TARVOLO_COMPONENT(IndicatorConroller)

 public:
  static constexpr float kHeightAboveHead = 2.5f;
  static constexpr float kEase = 25;
  static constexpr float kDegreesPerSecond = 120;

  Handle<GameObject> mainTarget;
  Handle<GameObject> headTarget;

  void SetTarget(GameObject* main, GameObject* head);
  void Update() override;
};

}  // namespace tarvolo
