// One level played on the real map, characters, enemies, guns and animations under assets/,
// by a bot that taps when the muzzle's ray meets the enemy's head. Skipped while the content
// it needs is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/clock.h"
#include "engine/physics/collider.h"
#include "engine/template/template_library.h"
#include "level/game_controller.h"
#include "level/level_probe.h"
#include "level_fixture.h"
#include "profile/game_master.h"

namespace tarvolo::testing {
namespace {

bool RealContentPresent() {
  const std::filesystem::path assets(TARVOLO_ASSET_DIR);
  for (const char* file : {"Maps/Map_000.json", "Characters/Character_#.json", "Enemies/Enemy_#.json",
                           "Guns/Gun_EX_REVOLVER.json", "Animations/Controllers/Player.json", "Scenes/Home.json"}) {
    if (!std::filesystem::exists(assets / file)) return false;
  }
  return true;
}

/// The home scene of the real layout, on a level, with the start button pressed.
class RealLevel : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!RealContentPresent()) GTEST_SKIP() << "the level content is not under assets/ yet";
    RegisterGameComponentsOnce();
    engine.SetClock(std::make_unique<FixedClock>(63845229600));
    engine.SetAssetRoot(TARVOLO_ASSET_DIR);
    std::shared_ptr<TemplateLibrary> library = InstallTemplateLoader(engine);
    engine.CreateObject("GameMaster")->AddComponent<GameMaster>();
    GameMaster::SetUserLevel(GetParam());
    // The boss preview belongs to the home screen's panels, which this layout lacks.
    GameMaster::SetNeedShowNextWanted(0);
    ASSERT_TRUE(library->BuildLayout(engine, "Scenes/Home")) << library->lastError();
    engine.Step(1.0f / 60);
    ASSERT_TRUE(probe.present());
    GameController::Of(engine)->OnClickStart();
  }

  /// Plays until the run stops, `done` holds or 90 s have passed, tapping when `shouldTap`
  /// says so.
  int Play(bool (*shouldTap)(const LevelProbe&), bool (*done)(const LevelProbe&) = nullptr) {
    int taps = 0;
    for (int frame = 0; frame < 60 * 90 && probe.stopReason().empty() && !(done && done(probe)); ++frame) {
      if (shouldTap(probe)) {
        engine.input().QueuePress(Vector2(225, 400));
        engine.input().QueueRelease(Vector2(225, 400));
        ++taps;
      }
      engine.Step(1.0f / 60);
    }
    return taps;
  }

  Engine engine{7};
  LevelProbe probe{engine};
};

TEST_P(RealLevel, ABotClearsTheOrdinaryEnemiesAndTheBoss) {
  const int taps = Play([](const LevelProbe& level) { return level.AimIsOnHead(); },
                        [](const LevelProbe& level) { return level.enemyIndex() > level.enemyCount(); });
  EXPECT_EQ(probe.enemyIndex(), probe.enemyCount() + 1) << "after " << taps << " taps; " << probe.stopReason();
}

TEST_P(RealLevel, AVolleyAtTheSkyIsAnsweredByTheEnemysFatalShot) {
  // The aim swing starts pointing up: a tap at once misses.
  Play([](const LevelProbe& level) { return level.TapWouldFire(); });
  EXPECT_EQ(probe.enemyIndex(), 0);
  EXPECT_EQ(probe.gameState(), GameController::kGameOver) << "no continue taken: the offer runs out";
}

INSTANTIATE_TEST_SUITE_P(Levels, RealLevel, ::testing::Values(1, 7));

}  // namespace
}  // namespace tarvolo::testing
