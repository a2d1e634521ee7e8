// The mirror of one of the opponent's enemies: it follows the owner's state stream, jumping
// when it lags more than 2 units behind, fires harmless bullets when told and plays its death
// when told. Nothing on this device hurts it.
#pragma once

#include "duel/duel_actor_support.h"
#include "duel/network_service.h"
#include "level/enemy_controller.h"

namespace tarvolo {

class DuelArena;

class RemoteEnemyController : public EnemyController, public StateSerializer, public RemoteCallReceiver {
  TARVOLO_COMPONENT(RemoteEnemyController)

 public:
  static constexpr float kCatchUpSpeed = 15;
  static constexpr float kTurnRate = 10;
  /// A received position farther than this (squared) is jumped to at once.
  static constexpr float kJumpSqrDistance = 4;
  static constexpr float kDustShownAfter = 0.5f;
  static constexpr float kDustHiddenAfter = 3;

  Vector3 networkPosition;
  Quaternion networkRotation = Quaternion::identity();
  float movementSpeed = 0;
  int tmpEnemyState = 0;
  int aniState = 0;
  int tmpAniState = 0;

  void SetGameController(DuelArena* arena) { arena_ = arena; }

  // Remote calls.
  void RemoteStopToAttack() { HideDustEffect(); }
  void EnemyGunFireBulletOnNetwork(Vector3 pos, Vector3 dir);
  void EnemyDieOnNetwork();

  void HideDustEffect() { PlayDust(false); }
  void HitDamage(int) override {}
  void HeadShotDamage(int) override {}

  void Start() override;
  void Update() override;
  void SerializeState(StateStream& stream) override;
  /// Only the opponent who owns the enemy moves, fires and kills its mirror.
  std::span<const RemoteCallRule> RemoteCalls() const override;

 private:
  DuelArena* Arena() const { return ArenaFor(*this, arena_); }

  DuelArena* arena_ = nullptr;
  bool shotShown_ = false;
};

}  // namespace tarvolo
