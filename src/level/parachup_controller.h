// The parachute of a flying boss carrier. Once the boss has landed the carrier is sent off to
// a point high above (MoveToTargetOut): it speeds up, spins, and is destroyed 3 s later.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace tarvolo {

class ParachupController : public Component {
  TARVOLO_COMPONENT(ParachupController)

 public:
  static constexpr float kAcceleration = 10;
  static constexpr float kLifetimeAfterLanding = 3;

  float speedUp = 4;
  /// Degrees per second about its own vertical axis.
  float rotSpeed = 60;
  Vector3 target;

  void Update() override;

  /// Stores the exit point and schedules the carrier's end; the caller enables the component.
  void MoveToTargetOut(Vector3 exitPoint);
};

}  // namespace tarvolo
