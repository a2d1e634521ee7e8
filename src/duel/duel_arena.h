// What the duel's characters, enemies, guns and bullets ask of the arena that runs the duel on
// this device: its view of the race (the character's and the current enemy's state), the
// results, the death rolls, the impact effects and the sounds. OnlineArenaController
// implements it; the networked actors hold it as their game controller and find it through
// DuelArena::Of(engine).
#pragma once

#include <string>

#include "engine/math.h"

namespace tarvolo {

class Engine;
class Transform;

class DuelArena {
 public:
  virtual ~DuelArena() = default;

  /// The arena of the engine's duel scene, or nullptr outside a duel.
  static DuelArena* Of(const Engine& engine);

  /// The arena's view of the local character: 0 before the race, 1 walking a leg, 3 aiming
  /// (a tap fires), 4 fired, 100 dead. The character writes 3 on taking aim (unless 100).
  int playerState = 0;
  /// The arena's view of the current enemy: 3 waiting at its post, 50 hit since the last
  /// shot, 100 dead. The enemy writes 3 on taking its post and 50 on a fatal body hit.
  int enemyState = 0;

  // --- the race and its result ----------------------------------------------------------
  /// The local character was killed by an enemy bullet.
  virtual void PlayerIsDie() = 0;
  /// winType: 1 the opponent was killed, 2 the local character reached the gate, 3 the
  /// opponent left. The first result of a duel stands.
  virtual void CallShowGameWin(int winType) = 0;
  /// loseType: 1 the local character was killed, 2 the opponent reached the gate.
  virtual void CallShowGameLose(int loseType) = 0;
  /// A head shot on the current enemy: the head-shot effect, and enemyState = 50.
  virtual void EnemyHeadShotDamage(int enemyType, int hp, int hpMax) = 0;
  /// The current enemy died: the hand-over to the next leg and the next enemy.
  virtual void EnemyIsDie() = 0;

  // --- effects ---------------------------------------------------------------------------
  /// A floating damage text at a screen point.
  virtual void ShowDamageEff(Vector3 screenPosition, const std::string& content) = 0;
  /// An enemy's death roll (owner or mirror); the enemy is destroyed with its roller 3 s later.
  virtual void ShowRollDie(Transform& enemy) = 0;
  /// The local character's death roll; the camera stops following.
  virtual void ShowRollDiePlayer(Transform& character) = 0;
  /// The opponent's mirror's death roll.
  virtual void ShowRollDieRemotePlayer(Transform& character) = 0;
  /// Blood of enemy `enemyId` (1 to 19; any other id uses the default droplets) where a bullet hit.
  virtual void PlayBloodEff(int enemyId, Vector3 hitPoint, Vector3 forward, Vector3 right) = 0;
  /// The wall impact where a bullet hit something that is not an enemy.
  virtual void PlaySubBulletEff(Vector3 hitPoint, Vector3 forward, Vector3 right) = 0;

  // --- sounds (each plays once, and only while sounds are on) -----------------------------
  virtual void PlaySoundFire(int gunId) = 0;
  virtual void PlaySoundEnemyFire() = 0;
  virtual void PlaySoundHeadShot() = 0;
  virtual void PlaySoundHitDamage() = 0;
  virtual void PlaySoundFootStep() = 0;
};

}  // namespace tarvolo
