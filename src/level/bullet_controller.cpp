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
  const std::optional<int> enemyId = Strike(zone.transform().root().gameObject(), head);
  if (!enemyId) return;
  RaycastHit hit;
  if (ImpactRay(hit)) {
    const Vector3 flight = (transform().position() - startPos).normalized();
    ShowBlood(*enemyId, hit.point + flight * kBloodDepth, hit.normal, transform().right());
  }
  engine().Destroy(&gameObject());
}

void BulletController::HitOther() {
  RaycastHit hit;
  if (ImpactRay(hit)) ShowWallImpact(hit.point, hit.normal, transform().right());
  engine().Destroy(&gameObject());
}

bool BulletController::ImpactRay(RaycastHit& hit) const {
  const Vector3 flight = transform().position() - startPos;
  return flight.sqrMagnitude() > 0 &&
         PhysicsWorld::Of(engine()).Raycast(startPos, flight.normalized(), kImpactRayLength, layerMask, hit);
}

std::optional<int> BulletController::Strike(GameObject& root, bool head) {
  EnemyController* enemy = root.GetComponent<EnemyController>();
  if (!enemy) return std::nullopt;
  if (head) enemy->HeadShotDamage(damage);
  else enemy->HitDamage(damage);
  return enemy->enemyId;
}

void BulletController::ShowBlood(int enemyId, Vector3 point, Vector3 normal, Vector3 right) {
  GameController::PlayBloodEff(enemyId, point, normal, right);
}

void BulletController::ShowWallImpact(Vector3 point, Vector3 normal, Vector3 right) {
  GameController::PlaySubBulletEff(point, normal, right);
}

}  // namespace tarvolo
