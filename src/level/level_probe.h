// A read-only view of a running single-player level for a bot, the headless runner and
// tests: whether a tap would fire now, where the player's gun points, where the current
// enemy's head is, and how far the run has come. It holds no game rules: every answer is
// read from the level's own state.
#pragma once

#include <string>

#include "engine/math.h"

namespace tarvolo {

class Collider;
class Engine;
class GameController;

struct MuzzleRay {
  Vector3 origin;
  /// Unit length.
  Vector3 direction;
};

class LevelProbe {
 public:
  explicit LevelProbe(const Engine& engine) : engine_(engine) {}

  /// Whether the engine's scene has a level controller.
  bool present() const;
  /// Whether a tap in the coming frame fires a volley.
  bool TapWouldFire() const;
  /// The ray the player's next bullet leaves along (before the spread of high levels); false
  /// when there is no gun in hand.
  bool PlayerMuzzleRay(MuzzleRay& ray) const;
  /// The current enemy's head hit zone, or nullptr (no enemy, or it is gone).
  const Collider* EnemyHead() const;
  /// Whether a tap would fire now and the muzzle's ray meets the current enemy's head (the
  /// simplest bot: it takes no account of what stands in the way).
  bool AimIsOnHead() const;

  int level() const;
  int gameState() const;
  int playerState() const;
  /// Index of the current ordinary enemy, from 0.
  int enemyIndex() const;
  int enemyCount() const;
  /// Why the run stopped short (content that cannot carry it on), or empty.
  std::string stopReason() const;

 private:
  const GameController* controller() const;
  const Engine& engine_;
};

}  // namespace tarvolo
