// Spins a boss shield about its own vertical axis.
#pragma once

#include "engine/component.h"

namespace tarvolo {

class DefController : public Component {
  TARVOLO_COMPONENT(DefController)

 public:
  /// Degrees per second.
  float speed = 160;

  void Update() override;
};

}  // namespace tarvolo
