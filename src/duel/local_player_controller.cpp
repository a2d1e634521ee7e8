/*
 * Makes the character's actions known to the arena and the other device, leaving the rest to
 * PlayerController. Two states are final here: kToGate stops Update, and kAnimDead stops a second
 * Die and the state stream. Animation changes must go through SetAnimState, because aniState is
 * both what is streamed and what marks the character as dead.
 */
#include "duel/local_player_controller.h"

#include "duel/duel_arena.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "level/gun_controller.h"

namespace tarvolo {

namespace {
constexpr const char* kGateTag = "Gate";
/// The arena's playerState of a dead character: it no longer takes aim.
constexpr int kArenaPlayerDead = 100;
}  // namespace

const MethodTable& LocalPlayerController::Methods() {
  static const MethodTable table(&PlayerController::Methods());
  return table;
}

void LocalPlayerController::Update() {
  // At the gate the character stands where it touched it.
  if (playerState == kToGate) return;
  if (playerState == kWalking) localSpeed = speed;
  PlayerController::Update();
}

void LocalPlayerController::GoToAttackPoint(const Leg& _listPoint) {
  SendToOthers(*this, "RemoteGoToAttackPoint");
  PlayerController::GoToAttackPoint(_listPoint);
}

void LocalPlayerController::OnLegEnded() {
  SendToOthers(*this, "RemoteStopToAttack");
  localSpeed = 0;
}

void LocalPlayerController::OnAimTaken() {
  DuelArena* arena = Arena();
  // An aim that completes after death must not overwrite the arena's dead state.
  if (arena && arena->playerState != kArenaPlayerDead) arena->playerState = kAiming;
}

void LocalPlayerController::CallFireBullet() {
  if (DuelArena* arena = Arena()) arena->PlaySoundFire(currGunId);
  GunController* gun = scriptGunController.Get();
  if (!gun) return;
  gun->Fire();
  const GameObject* firePoint = gun->firePos.Get();
  // Without a firePos the gun's own transform gives origin and direction, so the other device
  // still hears of the shot.
  const Transform& from = firePoint ? firePoint->transform() : gun->transform();
  SendToOthers(*this, "GunFireBulletOnNetwork", {MethodArg(from.position()), MethodArg(from.forward())});
}

void LocalPlayerController::OnTriggerEnter(Collider& other) {
  // The playerState test lets the gate count once, even if the character touches it again.
  if (!other.gameObject().CompareTag(kGateTag) || playerState == kToGate) return;
  SetAimFanShown(false);
  SendToOthers(*this, "PlayerHitTarget");
  // 2 is the win type for which DuelWinPoints adds the gate's extra point.
  if (DuelArena* arena = Arena()) arena->CallShowGameWin(2);
  playerState = kToGate;
  SetAnimState(kAnimAtGate);
}

void LocalPlayerController::Die() {
  if (aniState == kAnimDead) return;
  DuelArena* arena = Arena();
  if (arena) arena->PlayerIsDie();
  SetAnimState(kAnimDead);
  if (arena) arena->ShowRollDiePlayer(transform());
  SendToOthers(*this, "PlayerDieOnNetwork");
}

void LocalPlayerController::SetAnimState(int state) {
  // Recorded before the base call, so aniState is current for whatever runs inside it.
  aniState = state;
  PlayerController::SetAnimState(state);
}

void LocalPlayerController::SerializeState(StateStream& stream) {
  if (aniState == kAnimDead) return;
  stream.Write(transform().position());
  stream.Write(transform().rotation());
  stream.Write(localSpeed);
  stream.Write(speedGun);
  stream.Write(aniState);
  stream.Write(playerState);
}

}  // namespace tarvolo
