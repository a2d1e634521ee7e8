// A floating text on the UI (the damage dealt to a boss): it rises, slowing down, and fades
// from its first colour to its second over one second, then hides itself.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tarvolo {

class RectTransform;
class Text;

class MoveUpOnUI : public Component {
  TARVOLO_COMPONENT(MoveUpOnUI)

 public:
  /// UI units per frame lost every second.
  static constexpr float kSlowdown = 6;

  float timeVal = 0;
  Handle<Text> txtContent;
  Handle<RectTransform> rect;
  /// UI units per frame: the rise is counted in frames, not in time.
  float speedUp = 6;
  Color colorA = Color::FromBytes(255, 0, 0, 255);
  Color colorB = Color::FromBytes(255, 0, 0, 0);

  void Awake() override;
  void Update() override;
};

}  // namespace tarvolo
