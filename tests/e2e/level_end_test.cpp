// Level ends played end to end by the autoplay bot on the real assets: clears in a row through
// the gates, reloads and wanted lists, and a death undone by the continue advert.
#include <gtest/gtest.h>

#include <string>

#include "app/autoplay_bot.h"
#include "e2e/played_level.h"
#include "level/game_controller.h"
#include "profile/game_master.h"
#include "profile/signed_prefs.h"
#include "services/scripted_services.h"
#include "services/service_set.h"

namespace tarvolo::testing {
namespace {

/// The scripted advert service in place of the desktop's overlay, before the first frame.
void UseScriptedAdverts(PlayedLevel& game) {
  ServicesOf(game.engine()).rewardedAds = std::make_unique<ScriptedRewardedAds>();
}

TEST(LevelEnd, TheBotClearsLevelsOneToTwelveInARow) {
  // Level 9's time limit is tight with the starting revolver: on seed 1 the bot runs out of
  // time there once, on seeds 2 to 7 never.
  PlayedLevel game(1, 2);
  UseScriptedAdverts(game);
  for (long frame = 0; frame < 12 * kLevelFrameCap && game.counts().levelsEnded() < 12; ++frame) game.Step();

  EXPECT_EQ(game.counts().levelsCleared, 12);
  EXPECT_EQ(game.counts().levelsLost, 0);
  EXPECT_EQ(GameMaster::UserLevel(), 13);
  EXPECT_EQ(game.counts().bossesKilled, 12);
  // Levels 4, 7 and 11 completed a wanted list: the list of level 13 is the one made at 11.
  EXPECT_EQ(SignedPrefs::GetString("list_boss", ""), "46_34_58_59_35");
  EXPECT_GT(GameMaster::UserBestScore(), 0);
}

TEST(LevelEnd, AShotPlayerContinuesByAdvertAtTheSameStopAndClearsTheLevel) {
  constexpr std::uint64_t kSeed = 5;
  PlayedLevel game(1, kSeed, AutoplaySettings{.missRate = 1});
  UseScriptedAdverts(game);
  ASSERT_TRUE(game.StepUntil([&] { return game.counts().deaths == 1; }));
  const GameController* shot = GameController::Of(game.engine());
  const int stopIndex = shot->currPointIndex;
  const Vector3 stop = shot->ListPointsToAttack.back().position();

  // From here on a steady hand: it presses continue, watches the video and fights on.
  AutoplayBot steady(game.engine(), AutoplaySettings{.seed = kSeed});
  game.engine().SetInputSource(&steady);
  ASSERT_TRUE(game.StepUntil([&] { return game.counts().continues == 1; })) << "the continue advert pays";
  GameController& level = *GameController::Of(game.engine());
  EXPECT_EQ(level.gameState, GameController::kGameRunning);
  EXPECT_EQ(level.currPointIndex, stopIndex);
  EXPECT_LT(Vector3::Distance(level.mainPlayer.Get()->transform().position(), stop), 0.01f);
  EXPECT_TRUE(level.haveShowContinue);

  ASSERT_TRUE(game.StepUntil([&] { return game.counts().levelsEnded() == 1; }));
  EXPECT_EQ(game.counts().levelsCleared, 1);
  EXPECT_EQ(game.counts().deaths, 1);
  EXPECT_EQ(GameMaster::UserLevel(), 2);
}

TEST(LevelEnd, TheContinueIsOfferedAgainAtTheNextLevelOfAStreak) {
  constexpr std::uint64_t kSeed = 5;
  PlayedLevel game(1, kSeed);
  UseScriptedAdverts(game);
  AutoplayBot missing(game.engine(), AutoplaySettings{.missRate = 1, .seed = kSeed});
  AutoplayBot steady(game.engine(), AutoplaySettings{.seed = kSeed});
  // Level 2 follows level 1 at once: the same streak, one continue in each level.
  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    game.engine().SetInputSource(&missing);
    ASSERT_TRUE(game.StepUntil([&] {
      Vector2 point;
      return AutoplayBot::ContinueButton(game.engine(), point) != nullptr ||
             AutoplayBot::ReplayButton(game.engine(), point) != nullptr;
    }));
    Vector2 point;
    EXPECT_NE(AutoplayBot::ContinueButton(game.engine(), point), nullptr) << "the continue, not the game over";
    game.engine().SetInputSource(&steady);
    ASSERT_TRUE(game.StepUntil([&] { return game.counts().levelsEnded() == level; }));
    EXPECT_EQ(game.counts().levelsCleared, level);
  }
  EXPECT_EQ(game.counts().continues, 2);
  EXPECT_EQ(GameMaster::UserLevel(), 3);
}

}  // namespace
}  // namespace tarvolo::testing
