// Two devices in one duel room over the loopback network, each with a stand-in arena that
// writes down what the duel's actors ask of it, and code-made characters, enemies, guns and
// bullets small enough that a fault shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "duel/duel_arena.h"
#include "duel/duel_enemy_guns.h"
#include "duel/duel_guns.h"
#include "duel/local_enemy_controller.h"
#include "duel/local_player_controller.h"
#include "duel/loopback_network.h"
#include "duel/remote_enemy_controller.h"
#include "duel/remote_player_controller.h"
#include "duel_network_fixture.h"
#include "engine/component.h"

namespace tarvolo::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

/// The arena as the actors see it: every call becomes a line of text.
class ArenaProbe : public Component, public DuelArena {
  TARVOLO_COMPONENT(ArenaProbe)

 public:
  void PlayerIsDie() override { Note("PlayerIsDie"); }
  void CallShowGameWin(int winType) override { Note("Win " + std::to_string(winType)); }
  void CallShowGameLose(int loseType) override { Note("Lose " + std::to_string(loseType)); }
  void EnemyHeadShotDamage(int enemyType, int, int) override { Note("HeadShot " + std::to_string(enemyType)); }
  void EnemyIsDie() override { Note("EnemyIsDie"); }
  void ShowDamageEff(Vector3, const std::string& content) override { Note("Damage " + content); }
  void ShowRollDie(Transform&) override { Note("RollDie"); }
  void ShowRollDiePlayer(Transform&) override { Note("RollDiePlayer"); }
  void ShowRollDieRemotePlayer(Transform&) override { Note("RollDieRemotePlayer"); }
  void PlayBloodEff(int enemyId, Vector3, Vector3, Vector3) override { Note("Blood " + std::to_string(enemyId)); }
  void PlaySubBulletEff(Vector3, Vector3, Vector3) override { Note("Wall"); }
  void PlaySoundFire(int) override {
    Note("SoundFire");
    fireTimes.push_back(time().time);
  }
  void PlaySoundEnemyFire() override { Note("SoundEnemyFire"); }
  void PlaySoundHeadShot() override {}
  void PlaySoundHitDamage() override {}
  void PlaySoundFootStep() override {}
  bool wantsUpdates() const override { return false; }

  int Count(const std::string& call) const;

  std::vector<std::string> calls;
  std::vector<double> fireTimes;

 private:
  void Note(std::string call) { calls.push_back(std::move(call)); }
};

/// One device of the duel: the networked player of duel_network_fixture.h with an arena.
struct Device {
  explicit Device(LoopbackNetwork& network);

  LocalPlayerController& MakeLocalPlayer(int viewId, Vector3 at);
  RemotePlayerController& MakeMirrorPlayer(int viewId, Vector3 at);
  LocalEnemyController& MakeLocalEnemy(int viewId, int enemyType);
  RemoteEnemyController& MakeMirrorEnemy(int viewId, Vector3 at);
  /// A two-point leg beyond a post at `post`; the enemy at the post faces −z.
  Leg EnemyLeg(Vector3 post);
  /// Brings a local enemy in along EnemyLeg(post) until it waits at the post.
  void BringToPost(LocalEnemyController& enemy, Vector3 post);
  /// Live objects named `name`.
  std::vector<GameObject*> Live(const std::string& name);

  Player player;
  Engine& engine;
  ArenaProbe& arena;
};

class DuelActorsTest : public ::testing::Test {
 protected:
  DuelActorsTest();
  /// Steps both engines a frame at a time, the master first.
  void RunFrames(int frames);
  void RunSeconds(float seconds);

  LoopbackNetwork network_;  // outlives the devices
  std::unique_ptr<Device> master;
  std::unique_ptr<Device> guest;
};

inline constexpr const char* kLocalBulletTemplate = "Test/LocalBullet";
inline constexpr const char* kRemoteBulletTemplate = "Test/RemoteBullet";
inline constexpr const char* kLocalEnemyBulletTemplate = "Test/LocalEnemyBullet";
inline constexpr const char* kRemoteEnemyBulletTemplate = "Test/RemoteEnemyBullet";

}  // namespace tarvolo::testing
