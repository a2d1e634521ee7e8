// Spins a decoration (the gate's base) about the vertical axis.
#pragma once

#include "engine/component.h"

namespace tarvolo {

class UFOBaseConntroller : public Component {
  TARVOLO_COMPONENT(UFOBaseConntroller)

 public:
  /// Degrees per second.
  float speed = -10;

  void Update() override;
};

}  // namespace tarvolo
