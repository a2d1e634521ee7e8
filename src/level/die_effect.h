// The death fling: a roller carrying a dead character flies off under a strong gravity and
// tumbles backwards, then stops 2 s after it started.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace tarvolo {

class DieEffect : public Component {
  TARVOLO_COMPONENT(DieEffect)

 public:
  static constexpr float kGravity = 120;
  static constexpr float kTumbleDegreesPerSecond = -1500;
  static constexpr float kFlingSeconds = 2;

  float vxPos = 0;
  float vyPos = 0;
  float vzPos = 0;

  void Start() override;
  void Update() override;

  /// Enables the fling with velocity `velocity`.
  void StartRoll(Vector3 velocity);
  /// Stops the fling where it is.
  void PauseMove();
};

}  // namespace tarvolo
