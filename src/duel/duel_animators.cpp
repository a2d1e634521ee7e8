/*
 * Routes the "footStep" animation event by name through method tables: the local table leads to
 * the arena's sound, the remote one to an empty handler.
 */
#include "duel/duel_animators.h"

#include "duel/duel_arena.h"
#include "engine/engine.h"

namespace tarvolo {

const MethodTable& LocalPlayerAnimator::Methods() {
  static const MethodTable table = MethodTable().Add("footStep", &LocalPlayerAnimator::footStep);
  return table;
}

void LocalPlayerAnimator::footStep() {
  if (DuelArena* arena = DuelArena::Of(engine())) arena->PlaySoundFootStep();
}

const MethodTable& RemotePlayerAnimator::Methods() {
  static const MethodTable table = MethodTable().Add("footStep", &RemotePlayerAnimator::footStep);
  return table;
}

const MethodTable& LocalEnemyAnimator::Methods() {
  // Declares nothing itself; footStep is found through the parent table, so enemies sound like the
  // player.
  static const MethodTable table(&LocalPlayerAnimator::Methods());
  return table;
}

const MethodTable& RemoteEnemyAnimator::Methods() {
  static const MethodTable table(&RemotePlayerAnimator::Methods());
  return table;
}

}  // namespace tarvolo
