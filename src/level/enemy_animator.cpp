/*
 * Passes the clip's footStep event to a static sound call, so the model needs no reference to the
 * level controller.
 */
#include "level/enemy_animator.h"

#include "level/game_controller.h"

namespace tarvolo {

const MethodTable& EnemyAnimator::Methods() {
  static const MethodTable table = MethodTable().Add("footStep", &EnemyAnimator::footStep);
  return table;
}

void EnemyAnimator::footStep() { GameController::PlaySoundFootStep(); }

}  // namespace tarvolo
