/*
 * Destroys the bullet on its first touch of a player-tagged collider, or when the lifetime set in
 * Awake runs out.
 */
#include "level/enemy_bullet_controller.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "level/player_controller.h"

namespace tarvolo {

const MethodTable& EnemyBulletController::Methods() {
  static const MethodTable table;
  return table;
}

void EnemyBulletController::Awake() { engine().Destroy(&gameObject(), kLifetime); }

void EnemyBulletController::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(PlayerController::kTag)) return;
  // The touched collider may be a limb, so the player component is looked up on the root.
  if (auto* player = other.transform().root().gameObject().GetComponent<PlayerController>()) player->Die();
  engine().Destroy(&gameObject());
}

}  // namespace tarvolo
