#include "level/bullet_controller.h"

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"

namespace tarvolo {

const MethodTable& BulletController::Methods() {
  static const MethodTable table;
  return table;
}

// Awake rather than Start: the physics step of the next frame runs before Start, and a
// contact there needs the start point already.
void BulletController::Awake() {
  locked = false;
  startPos = transform().position();
  engine().Destroy(&gameObject(), kLifetime);
}

void BulletController::OnTriggerEnter(Collider& other) {
  const GameObject& touched = other.gameObject();
  const bool head = touched.CompareTag(EnemyController::kHeadTag);
  if (head || touched.CompareTag(EnemyController::kBodyTag)) {
    HitEnemyZone(other, head);
  } else {
    HitOther();
  }
}

void BulletController::HitEnemyZone(Collider& zone, bool head) {
  if (locked) return;
  locked = true;
  // Only the enemy at the root of the zone's tree counts: a zone on something else (a dead
  // enemy on its roller) lets the bullet fly on, spent.
  EnemyController* enemy = zone.transform().root().gameObject().GetComponent<EnemyController>();
  if (!enemy) return;
  if (head) enemy->HeadShotDamage(damage);
  else enemy->HitDamage(damage);

  const Vector3 flight = transform().position() - startPos;
  RaycastHit hit;
  if (flight.sqrMagnitude() > 0 &&
      PhysicsWorld::Of(engine()).Raycast(startPos, flight.normalized(), kImpactRayLength, layerMask, hit)) {
    GameController::PlayBloodEff(enemy->enemyId, hit.point + flight.normalized() * kBloodDepth, hit.normal,
                                 transform().right());
  }
  engine().Destroy(&gameObject());
}

void BulletController::HitOther() {
  const Vector3 flight = transform().position() - startPos;
  RaycastHit hit;
  if (flight.sqrMagnitude() > 0 &&
      PhysicsWorld::Of(engine()).Raycast(startPos, flight.normalized(), kImpactRayLength, layerMask, hit)) {
    GameController::PlaySubBulletEff(hit.point, hit.normal, transform().right());
  }
  engine().Destroy(&gameObject());
}

}  // namespace tarvolo
