/*
 * Plays back one enemy that the opponent's device runs. SerializeState takes in the streamed pose
 * and states, and Update moves the body toward that pose between messages. The shot and the death
 * come as separate remote calls, which change the state at once instead of waiting for the stream.
 * Once enemyState is kDead, Update leaves the body alone.
 */
#include "duel/remote_enemy_controller.h"

#include "duel/duel_arena.h"
#include "duel/duel_enemy_guns.h"
#include "engine/engine.h"

namespace tarvolo {

const MethodTable& RemoteEnemyController::Methods() {
  static const MethodTable table =
      MethodTable(&EnemyController::Methods())
          .Add("RemoteStopToAttack", &RemoteEnemyController::RemoteStopToAttack)
          .Add("EnemyGunFireBulletOnNetwork", &RemoteEnemyController::EnemyGunFireBulletOnNetwork)
          .Add("EnemyDieOnNetwork", &RemoteEnemyController::EnemyDieOnNetwork)
          .Add("HideDustEffect", &RemoteEnemyController::HideDustEffect);
  return table;
}

// HideDustEffect is in the method table so that Start can invoke it by name, but it is not listed
// here, so the opponent cannot call it.
std::span<const RemoteCallRule> RemoteEnemyController::RemoteCalls() const {
  static constexpr RemoteCallRule kCalls[] = {
      {"RemoteStopToAttack", 0},
      {"EnemyGunFireBulletOnNetwork", 2},
      {"EnemyDieOnNetwork", 0},
  };
  return kCalls;
}

void RemoteEnemyController::Start() {
  EnemyController::Start();
  Invoke("ShowDustEffect", kDustShownAfter);
  Invoke("HideDustEffect", kDustHiddenAfter);
}

void RemoteEnemyController::Update() {
  if (enemyState == kDead) return;
  FollowReceivedPose(transform(), networkPosition, networkRotation, movementSpeed, kCatchUpSpeed, kTurnRate,
                     time().deltaTime);
}

// The reads must keep the order in which the owner writes the values. The animation is touched
// just when the received number differs from the last one.
void RemoteEnemyController::SerializeState(StateStream& stream) {
  stream.Read(networkPosition);
  stream.Read(networkRotation);
  stream.Read(movementSpeed);
  stream.Read(tmpEnemyState);
  stream.Read(tmpAniState);
  if (tmpAniState != aniState) {
    aniState = tmpAniState;
    SetAnimState(aniState);
  }
  enemyState = tmpEnemyState;
  // A gap of 3 units gives 9, above 4, and is jumped; a gap of 1 unit is left for Update to close.
  if ((networkPosition - transform().position()).sqrMagnitude() > kJumpSqrDistance) {
    transform().SetPosition(networkPosition);
    transform().SetRotation(networkRotation);
  }
}

void RemoteEnemyController::EnemyGunFireBulletOnNetwork(Vector3 pos, Vector3 dir) {
  // The owner's enemy fires once (its bullet ends that race): more shots are not its.
  if (shotShown_) return;
  shotShown_ = true;
  enemyState = kFired;
  if (DuelArena* arena = Arena()) arena->PlaySoundEnemyFire();
  // Without a gun of the remote kind the shot is heard, but no bullet appears.
  if (auto* gun = dynamic_cast<RemoteEnemyGunController*>(scriptEnemyGunController.Get())) gun->Fire(pos, dir);
  SetAnimEnabled(false);
}

void RemoteEnemyController::EnemyDieOnNetwork() {
  enemyState = kDead;
  SetAnimState(kAnimDead);
  if (DuelArena* arena = Arena()) arena->ShowRollDie(transform());
}

}  // namespace tarvolo
