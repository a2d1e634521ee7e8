/*
 * Shows the opponent's character and turns its final events into this device's result.
 * SerializeState stores the streamed pose and applies changes of animation and state, while Update
 * moves the body toward that pose. Remote calls carry what happens once: leaving for a stop,
 * halting, firing, dying and reaching the gate. LoadGun has to run before the first shot, since
 * firing uses the gun id and the gun controller it stores.
 */
#include "duel/remote_player_controller.h"

#include "duel/duel_arena.h"
#include "duel/duel_guns.h"
#include "engine/engine.h"
#include "profile/game_master.h"

namespace tarvolo {

const MethodTable& RemotePlayerController::Methods() {
  static const MethodTable table = MethodTable(&PlayerController::Methods())
                                       .Add("RemoteGoToAttackPoint", &RemotePlayerController::RemoteGoToAttackPoint)
                                       .Add("RemoteStopToAttack", &RemotePlayerController::RemoteStopToAttack)
                                       .Add("GunFireBulletOnNetwork", &RemotePlayerController::GunFireBulletOnNetwork)
                                       .Add("PlayerDieOnNetwork", &RemotePlayerController::PlayerDieOnNetwork)
                                       .Add("PlayerHitTarget", &RemotePlayerController::PlayerHitTarget);
  return table;
}

// InvokeLocally runs a network call just when its name is listed here and its argument count
// matches; being in the method table is not enough.
std::span<const RemoteCallRule> RemotePlayerController::RemoteCalls() const {
  static constexpr RemoteCallRule kCalls[] = {
      {"RemoteGoToAttackPoint", 0}, {"RemoteStopToAttack", 0}, {"GunFireBulletOnNetwork", 2},
      {"PlayerDieOnNetwork", 0},    {"PlayerHitTarget", 0},
  };
  return kCalls;
}

void RemotePlayerController::LoadGun(int gunId) {
  const GunItemInfo info = GameMaster::GetGunItemInfo(gunId);
  currGunId = gunId;
  GameObject* hand = gunHandle.Get();
  // A character without a hand object carries the gun on its own transform. If no gun can be
  // created, currGunId is already set, so shots still have their sound.
  GameObject* gun = engine().Instantiate("RemoteGuns/Remote_Gun_" + info.path, hand ? &hand->transform() : &transform());
  if (!gun) return;
  gun->transform().SetLocalPosition(Vector3::zero());
  gun->transform().SetLocalRotation(Quaternion::identity());
  mainGun = gun;
  if (auto* controller = gun->GetComponentInChildren<RemoteGunController>(true)) {
    scriptGunController = controller;
    controller->SetGunId(gunId);
    controller->SetGunParams(info.damage, info.bullet);
  }
}

RemoteGunController* RemotePlayerController::Gun() const {
  return dynamic_cast<RemoteGunController*>(scriptGunController.Get());
}

void RemotePlayerController::Update() {
  if (aniState == kAnimDead) return;  // it lies where its death roll left it
  FollowReceivedPose(transform(), networkPosition, networkRotation, movementSpeed, kCatchUpSpeed, kTurnRate,
                     time().deltaTime);
}

// The reads must follow the owner's write order. speedGun is read before the state is compared, so
// a change to kAiming uses the speed from the same message.
void RemotePlayerController::SerializeState(StateStream& stream) {
  stream.Read(networkPosition);
  stream.Read(networkRotation);
  stream.Read(movementSpeed);
  stream.Read(speedGun);
  stream.Read(tmpAniState);
  stream.Read(tmpPlayerState);
  if (tmpAniState != aniState) {
    aniState = tmpAniState;
    SetAnimState(aniState);
  }
  // States other than kWalking and kAiming leave the animation speed as it was.
  if (tmpPlayerState != playerState) {
    if (tmpPlayerState == kWalking) SetAnimSpeed(1);
    else if (tmpPlayerState == kAiming) SetAnimSpeed(speedGun);
    playerState = tmpPlayerState;
  }
}

void RemotePlayerController::RemoteGoToAttackPoint() {
  PlayDust(true);
  // Drops the aiming speed at once, without waiting for the stream to bring the walking state.
  SetAnimSpeed(1);
}

void RemotePlayerController::RemoteStopToAttack() { PlayDust(false); }

void RemotePlayerController::GunFireBulletOnNetwork(Vector3 pos, Vector3 dir) {
  if (DuelArena* arena = Arena()) arena->PlaySoundFire(currGunId);
  if (RemoteGunController* gun = Gun()) gun->Fire(pos, dir);
}

void RemotePlayerController::PlayerDieOnNetwork() {
  // Setting aniState stops Update from the next frame on, so the death roll is not pulled back to
  // the last received position.
  aniState = kAnimDead;
  SetAnimState(kAnimDead);
  if (DuelArena* arena = Arena()) {
    arena->ShowRollDieRemotePlayer(transform());
    // The 1 is OnlineArenaController::kWinOpponentKilled.
    arena->CallShowGameWin(1);
  }
}

void RemotePlayerController::PlayerHitTarget() {
  aniState = kAnimAtGate;
  SetAnimState(kAnimAtGate);
  // The 2 is OnlineArenaController::kLoseOpponentFinished: the opponent reached the gate first.
  if (DuelArena* arena = Arena()) arena->CallShowGameLose(2);
}

}  // namespace tarvolo
