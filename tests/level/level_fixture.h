// A headless engine with a pinned clock, a fresh in-memory profile and the code-built test
// level of level_scene.h (with the level's own UI panels from assets/Panels), plus the steps
// most level tests take: start the level, bring the character to its first stop, tap.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

#include "engine/builtin_components.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/template/template_library.h"
#include "level/level_components.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"
#include "level/player_controller.h"
#include "level_scene.h"
#include "profile/game_master.h"
#include "profile/profile_components.h"

namespace tarvolo::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

/// The game's component types, registered once per test binary for the JSON templates.
inline void RegisterGameComponentsOnce() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterBuiltinComponents();
    RegisterProfileComponents();
    RegisterLevelComponents();
  });
}

class LevelTest : public ::testing::Test {
 protected:
  LevelTest() {
    engine.SetClock(std::make_unique<FixedClock>(63845229600));
    engine.SetAssetRoot(TARVOLO_ASSET_DIR);
    RegisterGameComponentsOnce();
    // Templates registered in code come first; the loader finds the level's panels.
    InstallTemplateLoader(engine);
    engine.CreateObject("GameMaster")->AddComponent<GameMaster>();
    RegisterTestLevelTemplates(engine);
  }

  /// Builds the scene for `level`; the controller's first frame runs here.
  GameController& OpenLevel(int level) {
    GameMaster::SetUserLevel(level);
    scene = BuildTestLevelScene(engine);
    engine.Step(kFrame);
    return *scene.controller;
  }

  /// Opens `level`, presses start and runs until the character aims at its first stop.
  GameController& StartAndReachFirstStop(int level) {
    GameController& controller = OpenLevel(level);
    controller.OnClickStart();
    EXPECT_TRUE(RunUntil([&] { return controller.playerState == GameController::kPlayerReadyToFire; }))
        << "the character never got ready to fire";
    return controller;
  }

  /// Steps until `done` holds (true) or `maxFrames` have passed (false).
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      engine.Step(kFrame);
    }
    return done();
  }

  void RunSeconds(float seconds) { engine.RunFrames(static_cast<long>(std::lround(seconds / kFrame)), kFrame); }

  /// A tap that the next frame sees.
  void Tap() { engine.input().QueuePress(Vector2(225, 400)); }
  void TapAndStep() {
    Tap();
    engine.Step(kFrame);
    engine.input().QueueRelease(Vector2(225, 400));
  }

  GameController& controller() { return *scene.controller; }
  PlayerController& player() { return *controller().scriptPlayer.Get(); }
  EnemyController& enemy() { return *controller().scriptEnemy.Get(); }

  /// Turns the player's gun hand so the muzzle, straight ahead of it, points at `target`.
  void AimPlayerAt(Vector3 target) {
    Transform& hand = player().gunHandle.Get()->transform();
    hand.SetRotation(Quaternion::LookRotation(target - hand.position()));
  }

  /// Brings the level's current enemy to its post, waiting there.
  void WaitForEnemyAtPost() {
    ASSERT_TRUE(RunUntil([&] { return controller().enemyState == GameController::kEnemyWaiting; }))
        << "the enemy never took up its post";
  }

  int CountLive(const char* name) const {
    int count = 0;
    for (GameObject* root : engine.activeScene()->rootObjects()) {
      if (root->name() == name && !root->destroyRequested()) ++count;
    }
    return count;
  }

  Engine engine;
  TestLevelScene scene;
};

}  // namespace tarvolo::testing
