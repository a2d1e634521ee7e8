// Spins a decoration about the vertical axis.
#pragma once

#include "engine/component.h"

namespace tarvolo {

class SkullRotate : public Component {
  TARVOLO_COMPONENT(SkullRotate)

 public:
  /// Degrees per second.
  float speed = 60;

  void Update() override;
};

}  // namespace tarvolo
