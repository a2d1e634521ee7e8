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
  static const MethodTable table;
  return table;
}

// Awake rather than Start, as the player's bullets: a contact in the next physics step comes first.
void LocalEnemyBulletController::Awake() { engine().Destroy(&gameObject(), kLifetime); }

void LocalEnemyBulletController::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(PlayerController::kTag)) return;
  // The opponent's mirror carries no LocalPlayerController: the bullet flies through it.
  auto* player = other.transform().root().gameObject().GetComponent<LocalPlayerController>();
  if (!player) return;
  player->Die();
  engine().Destroy(&gameObject());
}

const MethodTable& RemoteEnemyBulletController::Methods() {
  static const MethodTable table;
  return table;
}

void RemoteEnemyBulletController::Awake() { engine().Destroy(&gameObject(), kLifetime); }

void RemoteEnemyBulletController::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(PlayerController::kTag)) engine().Destroy(&gameObject());
}

}  // namespace tarvolo
