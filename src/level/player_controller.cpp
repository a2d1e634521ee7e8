/*
 * Drives the player as a state machine kept in playerState. GoToAttackPoint starts a leg, Update
 * walks it point by point, then turns the body to the stop's direction; from there the character
 * aims or, with notFireToEnemy set, stands idle while the controller has the boss fire. FireBullet
 * does not check the state, so its caller decides when a tap counts. The later shots of a volley
 * come through Invoke. The gun, fan and guide line sit behind handles that are checked before use.
 */
#include "level/player_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_look.h"
#include "level/bonus_coin_info.h"
#include "level/character_rig.h"
#include "level/game_controller.h"
#include "level/gun_controller.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

constexpr const char* kCoinTag = "Coin";
constexpr const char* kGateTag = "Gate";
constexpr float kHideAfterGateSeconds = 1;
constexpr float kShotInterval = 0.1f;
constexpr int kMaxShots = 7;
/// Aiming speeds of the first levels, which override the run's growth.
constexpr float kFirstLevelsGunSpeed[] = {0.85f, 0.9f, 0.95f, 1.0f};
/// The fan's "_Angle" follows the gun hand's x angle from this angle on.
constexpr float kFanFollowsFromDegrees = 70;
constexpr float kFanZeroDegrees = 270;

}  // namespace

// Invoke finds methods by these names, so each name passed to it needs an entry. CallFireBullet is
// virtual, and calling through its member pointer still reaches a subclass's override.
const MethodTable& PlayerController::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("CallFireBullet", &PlayerController::CallFireBullet)
                                       .Add("ResetAnimationSpeed", &PlayerController::ResetAnimationSpeed)
                                       .Add("HidePlayer", &PlayerController::HidePlayer);
  return table;
}

void PlayerController::Awake() { DustEffect = AttachDust(gameObject()); }

void PlayerController::Start() {
  speed = GameMaster::SpeedMovePlayer();
  const int level = GameMaster::UserLevel();
  // Written to GameMaster before the read below, so the override is also the value left there for
  // later levels: 0.85 on level 1, 1.0 on level 4.
  if (level >= 1 && level <= 4) GameMaster::SetSpeedMoveGun(kFirstLevelsGunSpeed[level - 1]);
  speedGun = GameMaster::SpeedMoveGun();
  notFireToEnemy = false;
  if (playerState == kAiming) SetAnimSpeed(speedGun);  // rebuilt while aiming, before this first frame
}

void PlayerController::SetGameController(GameController* controller) { scriptGameController = controller; }

void PlayerController::SetLineGuide(GameObject* line) {
  LineGuide = line;
  GameObject* hand = gunHandle.Get();
  if (!line || !hand) return;
  // The line hangs beside the hand, under the same parent, so it keeps still while the aim
  // animation turns the hand.
  line->transform().SetParent(hand->transform().parent(), false);
  line->transform().SetLocalPosition(kGuideLinePosition);
  line->transform().SetLocalRotation(Quaternion::identity());
  line->transform().SetLocalScale(Vector3::one());
  line->SetActive(false);  // it shows only while aiming, on the first levels
}

// --- guns ----------------------------------------------------------------------------------------

void PlayerController::LoadGun(int gunId) {
  const GunItemInfo info = GameMaster::GetGunItemInfo(gunId);
  currGunId = gunId;
  GameObject* hand = gunHandle.Get();
  // The gun hangs from the body when no hand is set. A previous gun is not removed here;
  // EquipNewGun does that first.
  GameObject* gun = engine().Instantiate(GunTemplate(info.path), hand ? &hand->transform() : &transform());
  if (gun) {
    gun->transform().SetLocalPosition(Vector3::zero());
    gun->transform().SetLocalRotation(Quaternion::identity());
    mainGun = gun;
    scriptGunController = gun->GetComponentInChildren<GunController>(true);
    if (GunController* controller = scriptGunController.Get()) {
      controller->SetGunId(gunId);
      controller->SetGunParams(info.damage, info.bullet);
    }
  }
  if (MeshLook* fan = circleRenderer.Get()) {
    // Accuracy is a percentage: 45 draws a length of 0.45, while 20 is raised to 0.3 on levels 1
    // to 3.
    float lineLength = static_cast<float>(info.accuracy) / 100.0f;
    if (OnGuidedLevel()) lineLength = std::max(lineLength, kGuidedMinLineLength);
    fan->material.SetFloat("_LineLength", lineLength);
    fan->material.SetFloat("_CropRadius", info.cropLine);
  }
}

void PlayerController::EquipNewGun(int gunId) {
  if (gunId == currGunId) return;
  // Has to come before LoadGun, which overwrites mainGun with the new gun.
  if (GameObject* gun = mainGun.Get()) engine().Destroy(gun);
  LoadGun(gunId);
}

// --- walking -------------------------------------------------------------------------------------

void PlayerController::GoToAttackPoint(const Leg& _listPoint) {
  // An empty leg leaves state, animation and target as they were.
  if (_listPoint.empty()) return;
  PlayDust(true);
  // Aiming leaves the animator at speedGun, so walking has to restore normal speed.
  SetAnimSpeed(1);
  ListPointsToAttack = _listPoint;
  currGoIndex = 0;
  TargetPoint = ListPointsToAttack[0];
  PrevPoint = transform().position();
  // This overwrites any earlier state, so SetEndOfGame must be called after this method for the
  // walk to the gate.
  playerState = kWalking;
  if (TargetPoint.Is(RoadPointKind::Jump)) {
    SetAnimState(kAnimJump);
    PlayAnim("Jump");
  } else {
    SetAnimState(kAnimRun);
    PlayAnim("Run");
  }
  SetAimFanShown(false);
  if (OnGuidedLevel()) SetGuideLineShown(false);
}

void PlayerController::Update() {
  const float dt = time().deltaTime;
  if (playerState == kWalking || playerState == kToGate) WalkStep(dt);
  else if (playerState == kTurning) TurnToStop(dt);
}

void PlayerController::WalkStep(float dt) {
  Transform& body = transform();
  // CalculateNextPoint may replace TargetPoint, so the heading below already leads to the next
  // point in the frame one is reached.
  if (StepTowards(body, TargetPoint.position(), PrevPoint, speed * dt)) CalculateNextPoint();
  const Vector3 ahead = (TargetPoint.position() - body.position()).normalized();
  // The height difference is dropped to keep the body upright on slopes and jumps. At 60 frames a
  // second each frame blends about a sixth of the way.
  FaceForward(Vector3(ahead.x, 0, ahead.z), kTurnRate * dt);
}

void PlayerController::CalculateNextPoint() {
  if (currGoIndex < static_cast<int>(ListPointsToAttack.size()) - 1) {
    // The index still names the point just reached, so a Jump point sets the animation for the
    // stretch that leaves it. Only a leg's first point, in GoToAttackPoint, sets it for the
    // stretch leading up to it.
    if (ListPointsToAttack[static_cast<std::size_t>(currGoIndex)].Is(RoadPointKind::Jump)) {
      SetAnimState(kAnimJump);
      PlayAnim("Jump");
    } else {
      SetAnimState(kAnimRun);
    }
    ++currGoIndex;
    PrevPoint = transform().position();
    TargetPoint = ListPointsToAttack[static_cast<std::size_t>(currGoIndex)];
    return;
  }
  OnLegEnded();
  PlayDust(false);
  // On the way to the gate the character must not turn and aim; the state stays and the gate's
  // trigger does the rest.
  if (playerState == kToGate) return;
  playerState = kTurning;
  SetAnimState(kAnimAim);
}

void PlayerController::TurnToStop(float dt) {
  const Vector3 stopForward = TargetPoint.forward();
  FaceForward(Vector3(stopForward.x, 0, stopForward.z), kTurnRate * dt);
  // The body turns only in the horizontal plane, but the angle is measured against the full
  // direction, so a stop's forward must be level to within one degree or the turn never ends.
  if (Vector3::Angle(transform().forward(), stopForward) >= kFacingDegrees) return;
  // Blending only closes in on the direction, so the last degree is snapped.
  transform().SetForward(stopForward);
  if (notFireToEnemy) ChangeToFailState();
  else ChangeToAttackState();
}

void PlayerController::FaceForward(Vector3 heading, float t) {
  const Vector3 blended = Vector3::Lerp(transform().forward(), heading, t);
  // Opposite directions can blend to almost nothing, and a heading is zero when the body stands on
  // its target; a vector that short gives no direction.
  if (blended.sqrMagnitude() > Mathf::Epsilon) transform().SetForward(blended);
}

// --- aiming and firing ---------------------------------------------------------------------------

void PlayerController::ChangeToAttackState() {
  playerState = kAiming;
  if (GameController* controller = scriptGameController.Get()) controller->ChangePlayerToAttackState();
  SetAimFanShown(true);
  if (MeshLook* fan = circleRenderer.Get()) fan->material.SetFloat("_Angle", 0);

  if (const GameObject* target = enemy.Get()) {
    const Vector3 position = transform().position();
    const Vector3 enemyPosition = target->transform().position();
    const float across = Vector3::Distance(position, Vector3(enemyPosition.x, position.y, enemyPosition.z));
    // The stop's direction serves the body's centre, but bullets leave from the hand 0.6 to the
    // side. With the enemy 6 units away the body turns atan(0.6 / 6), about 5.7 degrees, to bring
    // the hand's line onto it.
    transform().Rotate(Vector3::up(), -std::atan2(kGunHandOffset, across) * Mathf::Rad2Deg, Space::World);
    if (OnGuidedLevel()) {
      if (GameObject* line = LineGuide.Get()) {
        // A negative x angle tilts the line up: an enemy 3 higher at 6 across gives about -26.6
        // degrees.
        const float pitch = -std::atan2(enemyPosition.y - position.y, across) * Mathf::Rad2Deg;
        line->transform().SetLocalEulerAngles(Vector3(pitch, 0, 0));
      }
    }
  }
  SetGuideLineShown(OnGuidedLevel());
  SetAnimSpeed(speedGun);
  OnAimTaken();
}

void PlayerController::ChangeToFailState() {
  playerState = kFailed;
  SetAimFanShown(false);
  SetAnimState(kAnimIdle);
  PlayAnim("Idle");
  if (GameController* controller = scriptGameController.Get()) controller->BossFireToPlay();
}

// Goes back through kTurning because taking aim had turned the body for the hand offset.
// TurnToStop first restores the stop's direction, so the offset is not added twice.
void PlayerController::ResetAttackState() {
  playerState = kTurning;
  SetAnimState(kAnimAim);
  SetAnimSpeed(speedGun);
}

// Unlike ChangeToAttackState, this neither tells the controller nor turns the body nor shows the
// fan.
void PlayerController::SetAttackState() {
  playerState = kAiming;
  SetAnimState(kAnimAim);
  SetAnimSpeed(speedGun);
}

void PlayerController::LateUpdate() {
  if (playerState != kAiming) return;
  const GameObject* hand = gunHandle.Get();
  MeshLook* fan = circleRenderer.Get();
  if (!hand || !fan) return;
  const float angle = hand->transform().localEulerAngles().x;
  // An angle of 300 gives the fan 30, and 10 gives 0.
  fan->material.SetFloat("_Angle", angle >= kFanFollowsFromDegrees ? angle - kFanZeroDegrees : 0);
}

// From two shots on, the reset comes 0.05 s after the last shot: three shots leave at 0, 0.1 and
// 0.2 s and the speed returns at 0.25 s. Counts outside 1 to 6 take the seven-shot row, so a
// longer volley needs a new reset time.
PlayerController::Volley PlayerController::VolleyFor(int bullets) {
  switch (bullets) {
    case 1: return {1, 0, 0};
    case 2: return {2, 0.15f, 0.15f};
    case 3: return {3, 0.15f, 0.25f};
    case 4: return {4, 0.15f, 0.35f};
    case 5: return {5, 0.2f, 0.45f};
    case 6: return {6, 0.25f, 0.55f};
    default: return {kMaxShots, 0.25f, 0.65f};
  }
}

void PlayerController::FireBullet() {
  SetAimFanShown(false);
  if (OnGuidedLevel()) SetGuideLineShown(false);
  // The first shot leaves within this call, before the animation is slowed or changed.
  CallFireBullet();
  const GunController* gun = scriptGunController.Get();
  const Volley volley = VolleyFor(gun ? gun->BulletNumber() : 1);
  if (volley.shots > 1) {
    // Slowing the animation keeps the pose from changing much between the shots.
    SetAnimSpeed(volley.animationSpeed);
    for (int shot = 1; shot < volley.shots; ++shot) Invoke("CallFireBullet", kShotInterval * static_cast<float>(shot));
    Invoke("ResetAnimationSpeed", volley.resetAfter);
  }
  // Only the animation leaves the aim; playerState is untouched, so kAiming does not mean that no
  // shot has been fired.
  SetAnimState(kAnimIdle);
}

void PlayerController::CallFireBullet() {
  if (GameController* controller = scriptGameController.Get()) controller->PlaySoundFire(currGunId);
  if (GunController* gun = scriptGunController.Get()) gun->Fire();
}

void PlayerController::ResetAnimationSpeed() { SetAnimSpeed(1); }

// --- contacts, death and the shop ----------------------------------------------------------------

void PlayerController::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.gameObject();
  GameController* controller = scriptGameController.Get();
  if (touched.CompareTag(kCoinTag)) {
    BonusCoinInfo* coin = touched.GetComponentInParent<BonusCoinInfo>();
    // The tagged collider may be a child of the coin, so the value and the removal go through the
    // BonusCoinInfo above it. Without one, the touched object is removed and nothing is credited.
    GameObject& coinObject = coin ? coin->gameObject() : touched;
    if (engine().IsDestroyDue(coinObject)) return;  // a second collider of a coin already taken
    if (controller) controller->PlaySoundHitCoin();
    if (controller && coin) controller->IncreaseCoin(coin->BonusValue());
    engine().Destroy(&coinObject);
  } else if (touched.CompareTag(kGateTag)) {
    SetAimFanShown(false);
    if (OnGuidedLevel()) SetGuideLineShown(false);
    if (controller) controller->ShowClearLevelPanel();
    Invoke("HidePlayer", kHideAfterGateSeconds);
    SetAnimState(kAnimAtGate);
  }
}

// Sets only the animation itself; the controller is told before it changes and is handed the body
// afterwards.
void PlayerController::Die() {
  GameController* controller = scriptGameController.Get();
  if (controller) controller->PlayerIsDie();
  SetAnimState(kAnimDead);
  if (controller) controller->ShowRollDiePlayer(gameObject());
}

void PlayerController::HidePlayer() { gameObject().SetActive(false); }

void PlayerController::ChangeToIdleInShop() { PlayAnim("IdleShop"); }

void PlayerController::ChangeToIdleInGame() { PlayAnim("Idle"); }

// --- looks ---------------------------------------------------------------------------------------

bool PlayerController::OnGuidedLevel() const { return GameMaster::UserLevel() <= kLastGuidedLevel; }

void PlayerController::SetAimFanShown(bool shown) {
  if (MeshLook* fan = circleRenderer.Get()) fan->gameObject().SetActive(shown);
}

void PlayerController::SetGuideLineShown(bool shown) {
  if (GameObject* line = LineGuide.Get()) line->SetActive(shown);
}

void PlayerController::PlayDust(bool playing) { SetDustPlaying(DustEffect, playing); }

void PlayerController::SetAnimState(int state) { SetAnimatorState(ani, state); }

void PlayerController::PlayAnim(const char* stateName) { PlayAnimatorState(ani, stateName); }

// The speed belongs to the animator, not to one clip, so whoever changes it for aiming or a volley
// must bring it back to 1.
void PlayerController::SetAnimSpeed(float value) {
  if (Animator* animator = ani.Get()) animator->speed = value;
}

}  // namespace tarvolo
