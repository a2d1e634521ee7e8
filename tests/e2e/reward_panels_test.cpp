// The rewards of a completed wanted list played end to end by the autoplay bot on the real
// assets: the claim, the boss reward wheel, the first daily reward opened inside the level,
// and the next level starting behind the preview of its bosses.
#include <gtest/gtest.h>

#include "e2e/played_level.h"
#include "level/game_controller.h"
#include "profile/game_master.h"

namespace tarvolo::testing {
namespace {

bool Shows(const Handle<GameObject>& panel) {
  const GameObject* object = panel.Get();
  return object && object->activeInHierarchy();
}

/// Which panels the level has shown so far, looked at after every frame.
struct SeenPanels {
  bool wantedList = false;
  bool wheel = false;
  bool dailyReward = false;
  bool preview = false;

  void Look(const Engine& engine) {
    const GameController* level = GameController::Of(engine);
    if (!level) return;
    wantedList |= Shows(level->PanelBlackList);
    wheel |= Shows(level->panelBossReward);
    dailyReward |= Shows(level->PanelDailyReward);
    preview |= Shows(level->PanelNextWanted);
  }
};

int OwnedItems() {
  return static_cast<int>(GameMaster::ListUserItemGunShop().size() + GameMaster::ListUserItemCharacterShop().size());
}

TEST(RewardPanels, ClearingLevelThreePaysTheWheelAndTheFirstDailyRewardThenLevelFourStarts) {
  PlayedLevel game(3, 2);
  SeenPanels seen;
  const auto step = [&] {
    game.Step();
    seen.Look(game.engine());
  };
  for (long frame = 0; frame < kLevelFrameCap && GameMaster::UserLevel() < 4; ++frame) step();
  ASSERT_EQ(GameMaster::UserLevel(), 4) << "level 3 is cleared";
  const int coinsAtClear = GameMaster::UserCoin();
  const int itemsAtClear = OwnedItems();

  for (long frame = 0; frame < kLevelFrameCap && GameMaster::NumberLuckySpinCount() == 0; ++frame) step();
  EXPECT_TRUE(seen.wantedList);
  EXPECT_TRUE(seen.wheel);
  ASSERT_EQ(GameMaster::NumberLuckySpinCount(), 1) << "the wheel has spun";
  int coinsBeforeDaily = GameMaster::UserCoin();
  for (long frame = 0; frame < kLevelFrameCap && !seen.dailyReward; ++frame) {
    coinsBeforeDaily = GameMaster::UserCoin();  // the day pays as its panel opens
    step();
  }
  ASSERT_TRUE(seen.dailyReward) << "the wheel's close opens the first daily reward inside the level";
  EXPECT_TRUE(GameMaster::UserCoin() > coinsAtClear || OwnedItems() > itemsAtClear) << "the wheel paid";

  const auto levelFourRuns = [&] {
    const GameController* level = GameController::Of(game.engine());
    return level && level->gameState == GameController::kGameRunning && !level->IsPauseGame();
  };
  seen.preview = false;  // a new profile's first level opened on it too
  for (long frame = 0; frame < kLevelFrameCap && !levelFourRuns(); ++frame) step();
  ASSERT_TRUE(levelFourRuns());
  EXPECT_EQ(GameMaster::UserLevel(), 4);
  EXPECT_EQ(GameMaster::NumberDayComeback(), 1);
  EXPECT_EQ(GameMaster::ListDailyRewardEarned()[0], 50) << "day 1 pays its coins";
  EXPECT_EQ(GameMaster::UserCoin(), coinsBeforeDaily + 50);
  EXPECT_TRUE(seen.preview) << "the new level opens on the preview of the next bosses";
  EXPECT_EQ(GameMaster::NeedShowNextWanted(), 0);
}

}  // namespace
}  // namespace tarvolo::testing
