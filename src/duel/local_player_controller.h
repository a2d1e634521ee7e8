// The local player's character in a duel: the single-player character without coins, guide
// line or level clear, that reports its legs, shots, arrival at the gate and death to the other
// device and streams its motion to the opponent's mirror of it.
#pragma once

#include <string>

#include "duel/duel_actor_support.h"
#include "duel/network_service.h"
#include "level/player_controller.h"

namespace tarvolo {

class DuelArena;

class LocalPlayerController : public PlayerController, public StateSerializer {
  TARVOLO_COMPONENT(LocalPlayerController)

 public:
  /// The value last written to the animation parameter "State".
  int aniState = kAnimIdle;
  /// The run speed while running a leg, 0 from the end of a leg.
  float localSpeed = 0;

  void SetGameController(DuelArena* arena) { arena_ = arena; }

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void GoToAttackPoint(const Leg& _listPoint) override;
  void CallFireBullet() override;
  void Die() override;
  void SerializeState(StateStream& stream) override;

 protected:
  std::string GunTemplate(const std::string& path) const override { return "LocalGuns/Local_Gun_" + path; }
  void OnLegEnded() override;
  void OnAimTaken() override;
  void SetAnimState(int state) override;

 private:
  DuelArena* Arena() const { return ArenaFor(*this, arena_); }

  DuelArena* arena_ = nullptr;
};

}  // namespace tarvolo
