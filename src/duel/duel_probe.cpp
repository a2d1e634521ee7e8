#include "duel/duel_probe.h"

#include "duel/local_enemy_controller.h"
#include "duel/local_player_controller.h"
#include "duel/online_arena_controller.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape.h"
#include "level/gun_controller.h"

namespace tarvolo {

const OnlineArenaController* DuelProbe::arena() const { return OnlineArenaController::Of(engine_); }

bool DuelProbe::TapWouldFireAtEnemy() const {
  const OnlineArenaController* duel = arena();
  return duel && duel->gameState == OnlineArenaController::kDuelRacing &&
         duel->playerState == OnlineArenaController::kPlayerReadyToFire &&
         duel->enemyState == OnlineArenaController::kEnemyWaiting;
}

bool DuelProbe::AimIsOnHead() const {
  // Longer than any fight: the ray only has to reach the enemy's post.
  constexpr float kReach = 100;
  if (!TapWouldFireAtEnemy()) return false;
  const OnlineArenaController* duel = arena();
  const LocalPlayerController* player = duel->localPlayer();
  const GunController* gun = player ? player->scriptGunController.Get() : nullptr;
  const GameObject* muzzle = gun ? gun->firePos.Get() : nullptr;
  const LocalEnemyController* enemy = duel->currentEnemy();
  const Collider* head = enemy ? enemy->HeadCollider() : nullptr;
  if (!muzzle || !head) return false;
  float distance = 0;
  Vector3 normal;
  return RayIntersect(head->worldShape(), muzzle->transform().position(), muzzle->transform().forward(), kReach,
                      distance, normal);
}

}  // namespace tarvolo
