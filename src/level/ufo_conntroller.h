// The exit gate: it comes down from above onto the end of the player's last leg, slowing as
// it falls, and spins about the vertical axis the whole time.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace tarvolo {

class UFOConntroller : public Component {
  TARVOLO_COMPONENT(UFOConntroller)

 public:
  static constexpr float kStartSpeed = 15;
  static constexpr float kSlowDownPerSecond = 5;
  static constexpr float kSpinDegreesPerSecond = 120;

  /// Where the gate comes to rest.
  void SetTargetPos(Vector3 _target);
  void Update() override;

  Vector3 targetPos;
  bool flyToTarget = true;
  float speed = kStartSpeed;
};

}  // namespace tarvolo
