/*
 * Answers whether a shot fired this instant would hit. The arena's state must first allow a shot,
 * then the muzzle's ray is tested against the head, and the body counts only when the head is
 * missed. Nothing is cached: arena, player, gun and enemy are looked up again on each call, so an
 * answer holds just for the moment of asking.
 */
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

// arena() is dereferenced here without a check, so TapWouldFireAtEnemy() must have returned true
// first. A missing player, gun or muzzle counts as a miss.
bool DuelProbe::RayMeets(const Collider& collider) const {
  // Longer than any fight: the ray only has to reach the enemy's post.
  constexpr float kReach = 100;
  const LocalPlayerController* player = arena()->localPlayer();
  const GunController* gun = player ? player->scriptGunController.Get() : nullptr;
  const GameObject* muzzle = gun ? gun->firePos.Get() : nullptr;
  if (!muzzle) return false;
  float distance = 0;
  Vector3 normal;
  return RayIntersect(collider.worldShape(), muzzle->transform().position(), muzzle->transform().forward(), kReach,
                      distance, normal);
}

bool DuelProbe::AimIsOnHead() const {
  if (!TapWouldFireAtEnemy()) return false;
  const LocalEnemyController* enemy = arena()->currentEnemy();
  const Collider* head = enemy ? enemy->HeadCollider() : nullptr;
  return head && RayMeets(*head);
}

bool DuelProbe::AimIsOnBodyOnly() const {
  // A ray that crosses both head and body is a head aim, so the body answer gives way to it.
  if (!TapWouldFireAtEnemy() || AimIsOnHead()) return false;
  const LocalEnemyController* enemy = arena()->currentEnemy();
  if (!enemy) return false;
  for (const Collider* collider : enemy->gameObject().GetComponentsInChildren<Collider>()) {
    if (collider->gameObject().CompareTag("EnemyBody") && RayMeets(*collider)) return true;
  }
  return false;
}

}  // namespace tarvolo
