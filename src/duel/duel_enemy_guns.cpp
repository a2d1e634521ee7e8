/*
 * Enemy guns and bullets of the duel, which differ from the level's mainly in what a bullet does
 * on touching a character. The gun tables add no methods and only chain to their base.
 */
#include "duel/duel_enemy_guns.h"

#include "duel/local_player_controller.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"

namespace tarvolo {

const MethodTable& LocalEnemyGunController::Methods() {
  static const MethodTable table(&EnemyGunController::Methods());
  return table;
}

const MethodTable& RemoteEnemyGunController::Methods() {
  static const MethodTable table(&EnemyGunController::Methods());
  return table;
}

const MethodTable& LocalEnemyBulletController::Methods() {
  static const MethodTable table(&EnemyBulletController::Methods());
  return table;
}

void LocalEnemyBulletController::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(PlayerController::kTag)) return;
  // The tagged collider may sit on a child, so the controller is looked up on the root. The
  // opponent's mirror has no LocalPlayerController, and the bullet flies on.
  auto* player = other.transform().root().gameObject().GetComponent<LocalPlayerController>();
  if (!player) return;
  player->Die();
  engine().Destroy(&gameObject());
}

const MethodTable& RemoteEnemyBulletController::Methods() {
  static const MethodTable table(&EnemyBulletController::Methods());
  return table;
}

void RemoteEnemyBulletController::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(PlayerController::kTag)) engine().Destroy(&gameObject());
}

}  // namespace tarvolo
