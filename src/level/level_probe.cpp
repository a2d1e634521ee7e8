/*
 * Answers questions about the running level by following handles from the engine's GameController
 * and reading what it holds. The controller is looked up again for each such question and not
 * kept, so answers follow the level as it changes. When there is no controller, the state getters
 * fall back to neutral values such as 0 or an empty string, and the aim queries say no.
 */
#include "level/level_probe.h"

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"
#include "level/gun_controller.h"
#include "level/player_controller.h"
#include "profile/game_master.h"

namespace tarvolo {

const GameController* LevelProbe::controller() const { return GameController::Of(engine_); }

bool LevelProbe::present() const { return controller() != nullptr; }

bool LevelProbe::TapWouldFire() const {
  const GameController* level = controller();
  return level && level->TapWouldFire();
}

bool LevelProbe::PlayerMuzzleRay(MuzzleRay& ray) const {
  const GameController* level = controller();
  // Each link may be missing, and a missing one makes the later links null, so one test at the end
  // covers the whole chain.
  const PlayerController* player = level ? level->scriptPlayer.Get() : nullptr;
  const GunController* gun = player ? player->scriptGunController.Get() : nullptr;
  const GameObject* muzzle = gun ? gun->firePos.Get() : nullptr;
  if (!muzzle) return false;
  ray.origin = muzzle->transform().position();
  ray.direction = muzzle->transform().forward();
  return true;
}

const Collider* LevelProbe::EnemyHead() const {
  const GameController* level = controller();
  const EnemyController* enemy = level ? level->scriptEnemy.Get() : nullptr;
  return enemy ? enemy->HeadCollider() : nullptr;
}

bool LevelProbe::AimIsOnHead() const {
  // Longer than any fight: the ray only has to reach the enemy's post.
  constexpr float kReach = 100;
  MuzzleRay ray;
  const Collider* head = EnemyHead();
  if (!TapWouldFire() || !head || !PlayerMuzzleRay(ray)) return false;
  float distance = 0;
  Vector3 normal;
  // Tests the head alone along the straight muzzle line, so a wall in between or the spread of a
  // shot from level 16 up is not counted.
  return RayIntersect(head->worldShape(), ray.origin, ray.direction, kReach, distance, normal);
}

// Comes from the profile, so it answers without a level in the scene too.
int LevelProbe::level() const { return GameMaster::UserLevel(); }

int LevelProbe::gameState() const {
  const GameController* level = controller();
  return level ? level->gameState : GameController::kGameNotRunning;
}

int LevelProbe::playerState() const {
  const GameController* level = controller();
  return level ? level->playerState : GameController::kPlayerInitial;
}

int LevelProbe::enemyIndex() const {
  const GameController* level = controller();
  return level ? level->currEnemyIndex : 0;
}

int LevelProbe::enemyCount() const {
  const GameController* level = controller();
  return level ? level->numberEnemy : 0;
}

std::string LevelProbe::stopReason() const {
  const GameController* level = controller();
  return level ? level->stopReason() : std::string();
}

}  // namespace tarvolo
