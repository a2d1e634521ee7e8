// Spins a 3D coin about its own vertical axis.
#pragma once

#include "engine/component.h"

namespace tarvolo {

class CoinRotate : public Component {
  TARVOLO_COMPONENT(CoinRotate)

 public:
  static constexpr float kDegreesPerSecond = 480;

  void Update() override;
};

}  // namespace tarvolo
