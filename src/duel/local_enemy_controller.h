// An enemy of this device's own run in a duel: it drops in onto the point beyond its post,
// runs to the post and waits there. Any head shot kills it, a body shot kills an ordinary
// enemy and never a boss. Left alone at its post it shoots by itself 7 s after it was made.
// It reports its leg's end, its shot and its death to the other device and streams its motion
// to the opponent's mirror of it.
#pragma once

#include "duel/duel_actor_support.h"
#include "duel/network_service.h"
#include "level/enemy_controller.h"

namespace tarvolo {

class DuelArena;

class LocalEnemyController : public EnemyController, public StateSerializer {
  TARVOLO_COMPONENT(LocalEnemyController)

 public:
  static constexpr float kAutoFireSeconds = 7;
  static constexpr float kDamageTextHeight = 2;

  /// The run speed while running, 0 from the end of the leg.
  float localSpeed = 0;
  /// The head-shot marker above a boss.
  Handle<GameObject> iconRequireHeadshot;

  void SetGameController(DuelArena* arena) { arena_ = arena; }
  void SetIconRequireHeadshot(GameObject* _obj) { iconRequireHeadshot = _obj; }
  /// Ordinary enemies die to any hit; bosses only to a head shot.
  int RequireType() const { return enemyType; }

  void CallAutoFireToPlayer();
  void RemoveCallAutoFire();

  void Start() override;
  void Update() override;
  void HitDamage(int damage) override;
  void HeadShotDamage(int damage) override;
  void Die() override;
  void SerializeState(StateStream& stream) override;

 protected:
  void OnLegEnded() override;
  void OnWaiting() override;
  void OnFired() override;

 private:
  DuelArena* Arena() const { return ArenaFor(*this, arena_); }
  void ShowDamageText(int damage);

  DuelArena* arena_ = nullptr;
};

}  // namespace tarvolo
