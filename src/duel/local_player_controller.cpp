#include "duel/local_player_controller.h"

#include "duel/duel_arena.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "level/gun_controller.h"

namespace tarvolo {

namespace {
constexpr const char* kGateTag = "Gate";
}  // namespace

const MethodTable& LocalPlayerController::Methods() {
  static const MethodTable table(&PlayerController::Methods());
  return table;
}

DuelArena* LocalPlayerController::Arena() const { return arena_ ? arena_ : DuelArena::Of(engine()); }

void LocalPlayerController::Send(const char* method, std::vector<MethodArg> args) {
  if (auto* view = gameObject().GetComponent<NetworkView>()) view->RPC(method, CallTarget::Others, std::move(args));
}

void LocalPlayerController::Update() {
  // At the gate the character stands where it touched it.
  if (playerState == kToGate) return;
  if (playerState == kWalking) localSpeed = speed;
  PlayerController::Update();
}

void LocalPlayerController::GoToAttackPoint(const Leg& _listPoint) {
  Send("RemoteGoToAttackPoint");
  PlayerController::GoToAttackPoint(_listPoint);
}

void LocalPlayerController::OnLegEnded() {
  Send("RemoteStopToAttack");
  localSpeed = 0;
}

void LocalPlayerController::OnAimTaken() {
  DuelArena* arena = Arena();
  if (arena && arena->playerState != kAnimDead) arena->playerState = kAiming;
}

void LocalPlayerController::CallFireBullet() {
  if (DuelArena* arena = Arena()) arena->PlaySoundFire(currGunId);
  GunController* gun = scriptGunController.Get();
  if (!gun) return;
  gun->Fire();
  const GameObject* firePoint = gun->firePos.Get();
  const Transform& from = firePoint ? firePoint->transform() : gun->transform();
  Send("GunFireBulletOnNetwork", {MethodArg(from.position()), MethodArg(from.forward())});
}

void LocalPlayerController::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(kGateTag) || playerState == kToGate) return;
  SetAimFanShown(false);
  Send("PlayerHitTarget");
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
  Send("PlayerDieOnNetwork");
}

void LocalPlayerController::SetAnimState(int state) {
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
