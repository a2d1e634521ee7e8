// A read-only view of a running duel for a bot and tests: whether a tap would fire a volley now
// and whether the local character's muzzle ray meets the current enemy's head. It holds no game
// rules: every answer is read from the arena's own state.
#pragma once

namespace tarvolo {

class Collider;
class Engine;
class OnlineArenaController;

class DuelProbe {
 public:
  explicit DuelProbe(const Engine& engine) : engine_(engine) {}

  /// The arena of the engine's duel scene, or nullptr.
  const OnlineArenaController* arena() const;
  /// A tap in the coming frame fires at an enemy waiting at its post.
  bool TapWouldFireAtEnemy() const;
  /// A tap would fire and the muzzle's ray meets the current enemy's head.
  bool AimIsOnHead() const;
  /// A tap would fire and the muzzle's ray meets the current enemy's body but not its head.
  bool AimIsOnBodyOnly() const;

 private:
  /// The muzzle's ray meets `collider`.
  bool RayMeets(const Collider& collider) const;

  const Engine& engine_;
};

}  // namespace tarvolo
