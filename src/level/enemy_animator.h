// Sits on an enemy's model and turns the footstep events of its run clip into the level's
// footstep sound.
#pragma once

#include "engine/component.h"

namespace tarvolo {

class EnemyAnimator : public Component {
  TARVOLO_COMPONENT(EnemyAnimator)

 public:
  bool wantsUpdates() const override { return false; }

  /// Animation event.
  void footStep();
};

}  // namespace tarvolo
