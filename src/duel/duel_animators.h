// Sit on the duel's character and enemy models and turn the footstep events of their run clips
// into sound: the local ones play the duel's footstep, the mirrors run silently.
#pragma once

#include "engine/component.h"

namespace tarvolo {

class LocalPlayerAnimator : public Component {
  TARVOLO_COMPONENT(LocalPlayerAnimator)

 public:
  bool wantsUpdates() const override { return false; }
  /// Animation event.
  void footStep();
};

class RemotePlayerAnimator : public Component {
  TARVOLO_COMPONENT(RemotePlayerAnimator)

 public:
  bool wantsUpdates() const override { return false; }
  /// Animation event.
  void footStep() {}
};

class LocalEnemyAnimator : public LocalPlayerAnimator {
  TARVOLO_COMPONENT(LocalEnemyAnimator)
};

class RemoteEnemyAnimator : public RemotePlayerAnimator {
  TARVOLO_COMPONENT(RemoteEnemyAnimator)
};

}  // namespace tarvolo
