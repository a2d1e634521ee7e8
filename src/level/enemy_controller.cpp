/*
 * Drives an enemy as a state machine: a leg of road points puts it in a moving state, Update runs
 * the step for that state, and the end of the leg leads through turning to waiting. A hit taken
 * while waiting schedules GotoNext, which asks the level controller for another leg. FireToPlayer
 * starts aiming, and after the shot the enemy stays in the fired state until another call moves it
 * on. Bosses that roll or fly in ride as a child of a carrier and are detached on landing. The
 * level controller must set scriptGameController and player, or the enemy neither reports back nor
 * aims.
 */
#include "level/enemy_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "level/character_rig.h"
#include "level/enemy_gun_controller.h"
#include "level/game_controller.h"
#include "level/parachup_controller.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

constexpr float kDustDelay = 0.5f;
constexpr float kHitPoseSeconds = 0.1f;
constexpr float kRollInHeight = 5;
constexpr float kRollInAhead = 5;
constexpr float kRollInAcceleration = 4;
constexpr float kRollSpinSlowdown = 1000;
constexpr float kFlyInHeight = 15;
constexpr float kFlyInSideways = 5;
constexpr float kFlyInDeceleration = 0.5f;
constexpr float kFlyInSlowest = 0.25f;
constexpr float kCarrierExitHeight = 35;
constexpr float kCarrierExitSideways = 10;
constexpr float kDamageTextHeight = 2;
/// A heading this close to straight behind counts as a tie: blending towards it would only
/// shrink the forward vector, never turn it.
constexpr float kTieDegrees = 179.5f;

}  // namespace

// The names this class passes to Invoke are all listed here, so renaming a method means changing
// its string in both places.
const MethodTable& EnemyController::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("GotoNext", &EnemyController::GotoNext)
                                       .Add("ResetLockHitDamage", &EnemyController::ResetLockHitDamage)
                                       .Add("ResetStartIdle", &EnemyController::ResetStartIdle)
                                       .Add("ChangeToIdleState", &EnemyController::ChangeToIdleState)
                                       .Add("ShowDustEffect", &EnemyController::ShowDustEffect)
                                       .Add("MoveToBack", &EnemyController::MoveToBack);
  return table;
}

void EnemyController::Awake() { DustEffect = AttachDust(gameObject()); }

void EnemyController::Start() {
  isHitDamage = false;
  // AimStep cannot fire without this muzzle object, so a gun with no firePos leaves the enemy
  // aiming.
  if (const EnemyGunController* gun = scriptEnemyGunController.Get()) gunFirePos = gun->firePos;
  // Keeps the full health from the template as the reference for the health shown after each hit.
  hpMax = hp;
  for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true)) {
    if (collider->gameObject().CompareTag(kHeadTag)) {
      head_ = collider;
      break;
    }
  }
}

Collider* EnemyController::HeadCollider() const { return head_.Get(); }

void EnemyController::SetGameController(GameController* controller) { scriptGameController = controller; }

// Only stores the shield; it is raised when the enemy starts to wait and lowered before it aims,
// moves on or dies.
void EnemyController::SetShield(GameObject* shield) {
  haveShield = true;
  Shield = shield;
}

// --- coming in -----------------------------------------------------------------------------------

void EnemyController::GoToAttackPoint(const Leg& _listPoint, int goType) {
  if (_listPoint.empty()) return;
  Invoke("ShowDustEffect", kDustDelay);
  ListPointsToAttack = _listPoint;
  const RoadPoint& entry = ListPointsToAttack.front();
  // A leg of one point serves as both entry and post.
  const RoadPoint& post = ListPointsToAttack.size() > 1 ? ListPointsToAttack[1] : entry;
  Transform* carrier = transform().parent();
  // Rolling and any value other than ordinary or running need a carrier; apart from kGoRolling,
  // those values fly in.
  const bool carried = goType != kGoOrdinary && goType != kGoRunning;
  if (carried && !carrier) {
    spdlog::error("boss entry {} needs a carrier: the boss runs in instead", goType);
    goType = kGoRunning;
  }
  currGoIndex = 0;
  if (goType == kGoOrdinary || goType == kGoRunning) {
    speed = kStartSpeed;
    maxSpeed = goType == kGoOrdinary ? kOrdinaryMaxSpeed : kMaxSpeed;
    // The entry itself is the first target, so the enemy first drops 5 units onto it and then runs
    // to the post.
    transform().SetPosition(entry.position() + Vector3::up() * kDropHeight);
    transform().SetForward(-post.forward());
    TargetPoint = entry;
    PrevPoint = transform().position();
    PhysicsWorld::Of(engine()).Teleported(gameObject());
    enemyState = kRunning;
    if (entry.Is(RoadPointKind::Jump)) {
      SetAnimState(kAnimJump);
      PlayAnim("Jump");
    } else {
      SetAnimState(kAnimRun);
      PlayAnim("Run");
    }
    return;
  }

  moveBoss = 0;
  maxSpeed = kMaxSpeed;
  Vector3 start;
  if (goType == kGoRolling) {
    speedMoveBoss = 0.5f;
    rollSpeenBoss = 1440;
    start = post.position() + Vector3::up() * kRollInHeight + post.forward() * kRollInAhead;
  } else {
    speedMoveBoss = 1;
    const Camera* camera = Camera::Main(engine());
    const Vector3 sideways = camera ? camera->transform().right() : Vector3::right();
    start = post.position() + Vector3::up() * kFlyInHeight + sideways * random().Range(-kFlyInSideways, kFlyInSideways);
  }
  carrier->SetPosition(start);
  carrier->SetForward(-post.forward());
  // The boss sits one unit below the carrier, and the carrier heads for one unit above the post.
  // With the carrier upright, the boss therefore arrives on the post itself.
  transform().SetLocalPosition(kOnCarrier);
  transform().SetLocalRotation(Quaternion::identity());
  PhysicsWorld::Of(engine()).Teleported(carrier->gameObject());
  // Read after the carrier is placed: both carrier steps interpolate from this fixed point, not
  // from the current position.
  bossStartPos = carrier->position();
  TargetPoint = post;
  PrevPoint = transform().position();
  if (goType == kGoRolling) {
    enemyState = kRollingIn;
    SetAnimState(kAnimIdle);
    PlayAnim("Idle");
  } else {
    enemyState = kFlyingIn;
    SetAnimState(kAnimFall);
    PlayAnim("Fall");
  }
}

// Unlike the entry, this keeps the current position and speed, and it lowers the shield for the
// run.
void EnemyController::GoToNextAttackPoint(const Leg& _listPoint) {
  if (_listPoint.empty()) return;
  PlayDust(true);
  maxSpeed = kMaxSpeed;
  ListPointsToAttack = _listPoint;
  currGoIndex = 0;
  TargetPoint = ListPointsToAttack.front();
  PrevPoint = transform().position();
  enemyState = kRunning;
  if (TargetPoint.Is(RoadPointKind::Jump)) {
    SetAnimState(kAnimJump);
    PlayAnim("Jump");
  } else {
    SetAnimState(kAnimRun);
    PlayAnim("Run");
  }
  SetShieldShown(false);
}

// --- every frame ---------------------------------------------------------------------------------

void EnemyController::Update() {
  const float dt = time().deltaTime;
  // Waiting, fired and dead enemies have no step and stay as they are until a call or a timer
  // changes them.
  switch (enemyState) {
    case kRunning: RunStep(dt); break;
    case kTurning: TurnToPlayer(dt); break;
    case kAiming: AimStep(); break;
    case kRollingIn: RollInStep(dt); break;
    case kFlyingIn: FlyInStep(dt); break;
    default: break;
  }
}

void EnemyController::RunStep(float dt) {
  Transform& body = transform();
  const bool arrived = StepTowards(body, TargetPoint.position(), PrevPoint, speed * dt);
  // Speed grows without a cap up to the first point and becomes maxSpeed on arrival. A straight 5
  // unit drop from speed 5 takes about 0.46 s and ends near 16.6; an ordinary enemy then runs on
  // at 10.
  if (currGoIndex == 0) speed += kFirstStepAcceleration * dt;
  if (arrived) {
    CalculateNextPoint();
    speed = maxSpeed;
  }

  const Vector3 ahead = TargetPoint.position() - body.position();
  // Exactly on the target there is no direction to run in, so the body settles towards the facing
  // it will need at the post. A purely vertical move keeps the heading.
  if (ahead == Vector3::zero()) {
    TurnTowards(-TargetPoint.forward(), kSettleTurnRate * dt);
  } else if (ahead.x != 0 || ahead.z != 0) {
    tmpForward = Vector3(ahead.x, 0, ahead.z);
    TurnTowards(tmpForward.normalized(), kRunTurnRate * dt);
  }
}

// Turns by blending the forward vector towards the heading; at 60 frames per second a rate of 15
// covers a quarter of the difference per frame.
void EnemyController::TurnTowards(Vector3 heading, float t) {
  Transform& body = transform();
  Vector3 blended;
  if (Vector3::Angle(heading, body.forward()) > kTieDegrees) {
    // Leans to the right by 0.2, a turn of about 14 degrees, which breaks the tie so that the next
    // frame can blend normally.
    blended = Vector3::Lerp(body.forward(), body.right(), kTieBreakNudge);
  } else {
    blended = Vector3::Lerp(body.forward(), heading, t);
  }
  // A blend of almost zero length has no direction to face.
  if (blended.sqrMagnitude() > Mathf::Epsilon) body.SetForward(blended);
}

void EnemyController::TurnToPlayer(float dt) {
  const Vector3 facing = -TargetPoint.forward();
  tmpForward = facing;
  TurnTowards(facing, kRunTurnRate * dt);
  // The blend only creeps closer to its goal, so within 1 degree the heading is set exactly and
  // the wait begins.
  if (Vector3::Angle(transform().forward(), facing) > kFacingDegrees) return;
  transform().SetForward(facing);
  ChangeToWaitState();
}

// Checked every frame while aiming: the shot goes off on the first frame the muzzle points within
// 5 degrees of the player's chest.
void EnemyController::AimStep() {
  const GameObject* muzzle = gunFirePos.Get();
  const GameObject* target = player.Get();
  if (!muzzle || !target) return;
  const Vector3 chest = target->transform().position() + Vector3::up() * kChestHeight;
  const Vector3 toChest = (chest - muzzle->transform().position()).normalized();
  if (Vector3::Angle(muzzle->transform().forward(), toChest) >= kFireWithinDegrees) return;
  // Leaving the aiming state first means one shot per FireToPlayer.
  enemyState = kFired;
  if (EnemyGunController* gun = scriptEnemyGunController.Get()) gun->Fire();
  // Holds the firing pose; ResetToWaitState switches the animator back on.
  SetAnimEnabled(false);
  OnFired();
}

void EnemyController::OnFired() {
  if (GameController* controller = scriptGameController.Get()) controller->PlaySoundEnemyFire();
}

void EnemyController::RollInStep(float dt) {
  Transform* carrier = transform().parent();
  if (!carrier) return;
  // This is the fraction of the way covered. It starts at 0.5 per second and gains 4 per second
  // each second, so the roll lasts about 0.59 s while the spin slows from 1440 to about 850
  // degrees per second.
  moveBoss += speedMoveBoss * dt;
  speedMoveBoss += kRollInAcceleration * dt;
  rollSpeenBoss -= kRollSpinSlowdown * dt;
  carrier->Rotate(Vector3(rollSpeenBoss * dt, 0, 0), Space::Self);
  carrier->SetPosition(Vector3::Lerp(bossStartPos, TargetPoint.position() + Vector3::up(), moveBoss));
  if (moveBoss < 1) return;
  // Detached before the carrier is hidden, or the boss would be hidden with it.
  transform().SetParent(nullptr);
  carrier->gameObject().SetActive(false);
  LandFromCarrier();
}

void EnemyController::FlyInStep(float dt) {
  Transform* carrier = transform().parent();
  if (!carrier) return;
  moveBoss += speedMoveBoss * dt;
  // The speed falls from 1 to the floor of 0.25 in 1.5 s, with about 0.94 of the way done; the
  // rest takes 0.25 s, so the descent lasts about 1.75 s.
  speedMoveBoss = std::max(speedMoveBoss - kFlyInDeceleration * dt, kFlyInSlowest);
  carrier->SetPosition(Vector3::Lerp(bossStartPos, TargetPoint.position() + Vector3::up(), moveBoss));
  if (moveBoss < 1) return;
  transform().SetParent(nullptr);
  if (auto* parachute = carrier->gameObject().GetComponent<ParachupController>()) {
    // Sends the empty carrier up 35 units and up to 10 units off on each horizontal axis.
    const Vector3 exit(random().Range(-kCarrierExitSideways, kCarrierExitSideways), kCarrierExitHeight,
                       random().Range(-kCarrierExitSideways, kCarrierExitSideways));
    parachute->MoveToTargetOut(carrier->position() + exit);
    parachute->SetEnabled(true);
  }
  LandFromCarrier();
}

// Sets position and facing exactly, whatever angle the carrier ended at, so the next TurnToPlayer
// passes its angle check at once and the wait begins.
void EnemyController::LandFromCarrier() {
  transform().SetPosition(TargetPoint.position());
  enemyState = kTurning;
  SetAnimState(kAnimIdle);
  transform().SetForward(-TargetPoint.forward());
  PlayDust(false);
}

void EnemyController::CalculateNextPoint() {
  // At the last point the hook runs before the state changes, so an override still sees the enemy
  // running.
  if (currGoIndex >= static_cast<int>(ListPointsToAttack.size()) - 1) {
    OnLegEnded();
    enemyState = kTurning;
    SetAnimState(kAnimIdle);
    PlayDust(false);
    return;
  }
  // The index still names the point just reached: a Jump point there makes the stretch leading
  // away from it a jump.
  if (ListPointsToAttack[static_cast<std::size_t>(currGoIndex)].Is(RoadPointKind::Jump)) {
    SetAnimState(kAnimJump);
    PlayAnim("Jump");
  } else {
    SetAnimState(kAnimRun);
  }
  ++currGoIndex;
  PrevPoint = transform().position();
  enemyState = kRunning;
  TargetPoint = ListPointsToAttack[static_cast<std::size_t>(currGoIndex)];
}

// --- at the post ---------------------------------------------------------------------------------

void EnemyController::ChangeToWaitState() {
  enemyState = kWaiting;
  OnWaiting();
  // Makes the first hit at this post score and schedule the move to the next one.
  isHitDamage = false;
  if (haveShield) SetShieldShown(true);
}

void EnemyController::OnWaiting() {
  if (GameController* controller = scriptGameController.Get()) controller->enemyState = GameController::kEnemyWaiting;
}

// Returns the enemy to waiting without a new leg: hits count again, the animator that AimStep
// stopped runs and the shield comes back.
void EnemyController::ResetToWaitState() {
  isHitDamage = false;
  enemyState = kWaiting;
  SetAnimState(kAnimIdle);
  SetAnimEnabled(true);
  if (GameController* controller = scriptGameController.Get()) controller->enemyState = GameController::kEnemyWaiting;
  if (haveShield) SetShieldShown(true);
}

void EnemyController::FireToPlayer() {
  SetShieldShown(false);
  SetAnimState(kAnimAim);
  enemyState = kAiming;
  const GameObject* target = player.Get();
  GameObject* gun = enemyGun.Get();
  if (!target || !gun) return;
  const Vector3 position = transform().position();
  const Vector3 playerPosition = target->transform().position();
  // The player's height is replaced by the enemy's, so this is the horizontal distance.
  const float across = Vector3::Distance(position, Vector3(playerPosition.x, position.y, playerPosition.z));
  // Tilts the gun to make up for its offset in the hand: at a distance of 6 the angle is atan(0.6
  // / 6), about 5.7 degrees, and it shrinks with distance.
  gun->transform().SetLocalEulerAngles(Vector3(0, 0, -std::atan2(kGunHandOffset, across) * Mathf::Rad2Deg));
}

void EnemyController::HitDamage(int damage) { TakeHit(damage, false); }

void EnemyController::HeadShotDamage(int damage) { TakeHit(damage, true); }

// Shared by body and head hits. Damage outside the waiting state is dropped, so an enemy that is
// running, aiming or dead loses no health.
void EnemyController::TakeHit(int damage, bool head) {
  if (enemyState != kWaiting || hp <= 0) return;
  // A head hit counts double: 10 damage takes an enemy from 20 health straight to 0.
  const int dealt = head ? 2 * damage : damage;
  hp = std::max(hp - dealt, 0);
  GameController* controller = scriptGameController.Get();
  if (controller) {
    if (head) {
      controller->PlaySoundHeadShot();
      controller->EnemyHeadShotDamage(enemyType, hp, hpMax);
    } else {
      controller->EnemyHitDamage(enemyType, hp, hpMax);
    }
    if (enemyType == kTypeBoss) {
      if (const Camera* camera = Camera::Main(engine())) {
        const Vector3 screen = camera->WorldToScreenPoint(transform().position() + Vector3::up() * kDamageTextHeight);
        // Shows the damage dealt, not the health lost: 10 damage to a boss with 3 health left
        // still reads -10.
        controller->ShowDamageEff(Vector2(screen.x, screen.y), std::to_string(-dealt));
      }
    }
    // Several bullets can land during one wait; the flag lets the first one score.
    if (!isHitDamage) controller->IncreaseScore(GameMaster::UserLevel());
  }
  if (hp == 0) {
    Die();
    return;
  }
  // For 0.8 s further hits still cost health but start no second knock-back, which would overlap
  // the first.
  if (!lockHitDamage) {
    lockHitDamage = true;
    Invoke("ResetLockHitDamage", kHitLockSeconds);
    MoveToBack();
    SetAnimState(kAnimHit);
    Invoke("ResetStartIdle", kHitPoseSeconds);
    if (controller) controller->PlaySoundHitDamage();
  }
  if (!isHitDamage) {
    isHitDamage = true;
    Invoke("GotoNext", kMoveOnAfterHitSeconds);
  }
}

void EnemyController::GotoNext() {
  // The move was scheduled a second earlier, and a later bullet may have killed the enemy since.
  if (hp <= 0) return;
  SetShieldShown(false);
  if (GameController* controller = scriptGameController.Get()) controller->EnemyGotoNextAttackPoint();
}

void EnemyController::Die() {
  enemyState = kDead;
  SetAnimState(kAnimDead);
  GameController* controller = scriptGameController.Get();
  // In a running level this already brings in what comes next, before this enemy has been flung
  // away.
  if (controller) controller->EnemyIsDie();
  SetShieldShown(false);
  if (!controller) return;
  // Read before ShowRollDie puts the body on a roller, so the coins appear where the enemy died.
  const Vector3 position = transform().position();
  const Vector3 forward = transform().forward();
  controller->ShowRollDie(gameObject());
  if (!haveBonusCoin) return;
  if (enemyType == kTypeBoss) controller->AddCoinBossWhenEnemyDie(bonusCoinValuel, position, forward);
  else controller->AddCoinWhenEnemyDie(bonusCoinValuel, position, -forward);
}

void EnemyController::ResetStartIdle() {
  // A kill within the hit pose keeps the death pose.
  if (enemyState != kDead) SetAnimState(kAnimIdle);
}

void EnemyController::ChangeToIdleState() { SetAnimState(kAnimIdle); }

void EnemyController::ShowDustEffect() { PlayDust(true); }

void EnemyController::MoveToBack() { StartCoroutine(DragDrag()); }

// Two steps of 0.25 back and two forward over 0.25 s in all, so an enemy that keeps its heading
// ends where it began.
Routine EnemyController::DragDrag() {
  constexpr struct {
    float step;
    float wait;
  } kSteps[] = {{-kKnockBack, 0.05f}, {-kKnockBack, 0.1f}, {kKnockBack, 0.1f}, {kKnockBack, 0}};
  for (const auto& step : kSteps) {
    transform().SetPosition(transform().position() + transform().forward() * step.step);
    if (step.wait > 0) co_await WaitForSeconds(step.wait);
  }
}

// --- looks ---------------------------------------------------------------------------------------

void EnemyController::SetShieldShown(bool shown) {
  if (GameObject* shield = Shield.Get()) shield->SetActive(shown);
}

void EnemyController::PlayDust(bool playing) { SetDustPlaying(DustEffect, playing); }

void EnemyController::SetAnimState(int state) { SetAnimatorState(ani, state); }

void EnemyController::PlayAnim(const char* stateName) { PlayAnimatorState(ani, stateName); }

void EnemyController::SetAnimEnabled(bool enabled) {
  if (Animator* animator = ani.Get()) animator->SetEnabled(enabled);
}

}  // namespace tarvolo
