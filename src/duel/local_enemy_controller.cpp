/*
 * Adds the duel's hit rules, arena updates and network messages to the base enemy. Start schedules
 * one automatic shot, and the On... hooks pass on what the enemy does to the arena or the other
 * device. Hits count only while the enemy waits with hp left, and a fatal one ends in Die, which
 * cancels the scheduled shot and reports the death. After that SerializeState writes nothing more.
 */
#include "duel/local_enemy_controller.h"

#include <string>

#include "duel/duel_arena.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "level/enemy_gun_controller.h"

namespace tarvolo {

namespace {
/// The arena's enemyState for an enemy waiting at its post and for one fatally hit.
constexpr int kArenaEnemyWaiting = 3;
constexpr int kArenaEnemyHit = 50;
constexpr float kHitPoseSeconds = 0.1f;
}  // namespace

const MethodTable& LocalEnemyController::Methods() {
  // Invoke and CancelInvoke find the method by its text name, so this entry must stay equal to the
  // strings used in Start and RemoveCallAutoFire.
  static const MethodTable table = MethodTable(&EnemyController::Methods())
                                       .Add("CallAutoFireToPlayer", &LocalEnemyController::CallAutoFireToPlayer);
  return table;
}

void LocalEnemyController::Start() {
  EnemyController::Start();
  Invoke("CallAutoFireToPlayer", kAutoFireSeconds);
}

void LocalEnemyController::Update() {
  // Set before the base update, so that if the leg ends during that call the 0 from OnLegEnded is
  // what remains.
  if (enemyState == kRunning) localSpeed = speed;
  EnemyController::Update();
}

void LocalEnemyController::CallAutoFireToPlayer() {
  // The timer runs from Start, not from arrival at the post, so an enemy in another state when it
  // runs out does not fire here.
  if (enemyState == kWaiting) FireToPlayer();
}

void LocalEnemyController::RemoveCallAutoFire() { CancelInvoke("CallAutoFireToPlayer"); }

void LocalEnemyController::OnLegEnded() {
  localSpeed = 0;
  SendToOthers(*this, "RemoteStopToAttack");
}

void LocalEnemyController::OnWaiting() {
  if (DuelArena* arena = Arena()) arena->enemyState = kArenaEnemyWaiting;
}

void LocalEnemyController::OnFired() {
  if (const GameObject* firePoint = gunFirePos.Get()) {
    SendToOthers(*this, "EnemyGunFireBulletOnNetwork",
                 {MethodArg(firePoint->transform().position()), MethodArg(firePoint->transform().forward())});
  }
  if (DuelArena* arena = Arena()) arena->PlaySoundEnemyFire();
}

void LocalEnemyController::HitDamage(int damage) {
  if (enemyState != kWaiting || hp <= 0) return;
  DuelArena* arena = Arena();
  if (enemyType == kTypeOrdinary) {
    hp = 0;
    if (arena) arena->enemyState = kArenaEnemyHit;
  } else {
    // A boss keeps its hp on a body shot: the number is only shown, and the code goes on to the
    // stagger below.
    ShowDamageText(damage);
  }
  if (hp == 0) {
    Die();
    return;
  }
  // The damage text is already out by now, so a boss hit again while locked still shows its number
  // but is not pushed back a second time.
  if (lockHitDamage) return;
  lockHitDamage = true;
  Invoke("ResetLockHitDamage", kHitLockSeconds);
  MoveToBack();
  SetAnimState(kAnimHit);
  Invoke("ResetStartIdle", kHitPoseSeconds);
  if (arena) arena->PlaySoundHitDamage();
}

void LocalEnemyController::HeadShotDamage(int damage) {
  if (enemyState != kWaiting || hp <= 0) return;
  hp = 0;
  if (DuelArena* arena = Arena()) {
    arena->PlaySoundHeadShot();
    // hp is already 0 at this point, so the arena is told of an empty bar out of hpMax.
    arena->EnemyHeadShotDamage(enemyType, hp, hpMax);
  }
  if (enemyType == kTypeBoss) ShowDamageText(damage);
  Die();
}

void LocalEnemyController::ShowDamageText(int damage) {
  DuelArena* arena = Arena();
  const Camera* camera = Camera::Main(engine());
  if (!arena || !camera) return;
  const Vector3 screen = camera->WorldToScreenPoint(transform().position() + Vector3::up() * kDamageTextHeight);
  arena->ShowDamageEff(screen, "-" + std::to_string(damage));
}

void LocalEnemyController::Die() {
  // Set first, so a hit that arrives during the remaining steps is turned away by the enemyState
  // check in both damage methods.
  enemyState = kDead;
  SetAnimState(kAnimDead);
  RemoveCallAutoFire();
  if (enemyType == kTypeBoss) {
    if (GameObject* icon = iconRequireHeadshot.Get()) icon->SetActive(false);
  }
  SendToOthers(*this, "EnemyDieOnNetwork");
  DuelArena* arena = Arena();
  if (arena) arena->EnemyIsDie();
  SetShieldShown(false);
  if (arena) arena->ShowRollDie(transform());
}

void LocalEnemyController::SerializeState(StateStream& stream) {
  if (enemyState == kDead) return;
  // The mirror has to read the values in this same order, so a change here needs the same change
  // there.
  stream.Write(transform().position());
  stream.Write(transform().rotation());
  stream.Write(localSpeed);
  stream.Write(enemyState);
  const Animator* animator = ani.Get();
  stream.Write(animator ? animator->GetInteger("State") : 0);
}

}  // namespace tarvolo
