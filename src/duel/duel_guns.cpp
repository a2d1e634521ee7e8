/*
 * Guns and bullets of the two duelling characters. A gun shoots and hands its damage to the
 * bullet; on a hit, Strike answers with the enemy's id, or with nothing when the object is not an
 * enemy this bullet deals with. Blood and wall impacts are passed on to the arena, and are skipped
 * when there is none.
 */
#include "duel/duel_guns.h"

#include "duel/duel_arena.h"
#include "duel/local_enemy_controller.h"
#include "duel/remote_enemy_controller.h"
#include "engine/engine.h"

namespace tarvolo {

const MethodTable& LocalGunController::Methods() {
  static const MethodTable table(&GunController::Methods());
  return table;
}

void LocalGunController::Fire() {
  const GameObject* muzzlePoint = firePos.Get();
  // A gun without a muzzle object fires from its own transform.
  const Transform& from = muzzlePoint ? muzzlePoint->transform() : transform();
  if (GameObject* bullet = Shoot(from.position(), from.rotation(), from.forward(), 0)) {
    if (auto* shot = bullet->GetComponent<BulletController>()) shot->SetDamage(damage);
  }
}

const MethodTable& RemoteGunController::Methods() {
  static const MethodTable table(&GunController::Methods());
  return table;
}

void RemoteGunController::Fire(Vector3 pos, Vector3 forw) {
  // Bullets that no longer exist leave the list first; otherwise they would keep counting and the
  // gun would fall silent after 16 shots.
  std::erase_if(inFlight_, [](const Handle<GameObject>& bullet) { return bullet.Get() == nullptr; });
  // With 16 bullets still flying, a further shot is dropped, not queued.
  if (inFlight_.size() >= kMostBulletsInFlight) return;
  if (GameObject* bullet = Shoot(pos, Quaternion::identity(), forw, 0)) {
    inFlight_.emplace_back(bullet);
    if (auto* shot = bullet->GetComponent<BulletController>()) shot->SetDamage(damage);
  }
}

const MethodTable& LocalBulletController::Methods() {
  static const MethodTable table(&BulletController::Methods());
  return table;
}

std::optional<int> LocalBulletController::Strike(GameObject& root, bool head) {
  // A mirror of the opponent's enemy is not this device's to hurt.
  auto* enemy = root.GetComponent<LocalEnemyController>();
  if (!enemy) return std::nullopt;
  if (head) enemy->HeadShotDamage(damage);
  else enemy->HitDamage(damage);
  return enemy->enemyId;
}

void LocalBulletController::ShowBlood(int enemyId, Vector3 point, Vector3 normal, Vector3 right) {
  if (DuelArena* arena = DuelArena::Of(engine())) arena->PlayBloodEff(enemyId, point, normal, right);
}

void LocalBulletController::ShowWallImpact(Vector3 point, Vector3 normal, Vector3 right) {
  if (DuelArena* arena = DuelArena::Of(engine())) arena->PlaySubBulletEff(point, normal, right);
}

const MethodTable& RemoteBulletController::Methods() {
  // Chains to the local bullet's table, following the class it derives from.
  static const MethodTable table(&LocalBulletController::Methods());
  return table;
}

std::optional<int> RemoteBulletController::Strike(GameObject& root, bool /*head*/) {
  const auto* mirror = root.GetComponent<RemoteEnemyController>();
  if (!mirror) return std::nullopt;
  // The id alone is returned and the damage is left unused, so the mirror's state does not change
  // here.
  return mirror->enemyId;
}

}  // namespace tarvolo
