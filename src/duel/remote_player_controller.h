// The opponent's character as this device shows it: it follows the opponent's state stream,
// fires harmless bullets when the opponent fires, and turns the opponent's death or arrival
// at the gate into this device's win or loss.
#pragma once

#include "duel/duel_actor_support.h"
#include "duel/network_service.h"
#include "level/player_controller.h"

namespace tarvolo {

class DuelArena;
class RemoteGunController;

class RemotePlayerController : public PlayerController, public StateSerializer, public RemoteCallReceiver {
  TARVOLO_COMPONENT(RemotePlayerController)

 public:
  /// How fast the mirror closes a gap while the received speed is 0, units per second.
  static constexpr float kCatchUpSpeed = 15;
  static constexpr float kTurnRate = 20;

  Vector3 networkPosition;
  Quaternion networkRotation = Quaternion::identity();
  float movementSpeed = 0;
  int aniState = kAnimIdle;
  int tmpAniState = kAnimIdle;
  int tmpPlayerState = kIdle;

  void SetGameController(DuelArena* arena) { arena_ = arena; }
  /// Puts the opponent's gun in the mirror's hand.
  void LoadGun(int gunId);
  RemoteGunController* Gun() const;

  // Remote calls.
  void RemoteGoToAttackPoint();
  void RemoteStopToAttack();
  void GunFireBulletOnNetwork(Vector3 pos, Vector3 dir);
  void PlayerDieOnNetwork();
  void PlayerHitTarget();

  void Start() override {}
  void Update() override;
  void LateUpdate() override {}
  void OnTriggerEnter(Collider&) override {}
  void SerializeState(StateStream& stream) override;
  /// Only the opponent who owns the character drives its mirror.
  std::span<const RemoteCallRule> RemoteCalls() const override;

 private:
  DuelArena* Arena() const { return ArenaFor(*this, arena_); }

  DuelArena* arena_ = nullptr;
};

}  // namespace tarvolo
