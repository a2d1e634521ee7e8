// Bosses, coins and requirements played end to end by the autoplay bot on the real assets.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "e2e/played_level.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_device.h"
#include "engine/ui/text.h"
#include "level/bonus_coin_info.h"
#include "level/game_controller.h"
#include "level/scoring_tables.h"
#include "profile/game_master.h"

namespace tarvolo::testing {
namespace {

TEST(BotPlaysLevelOne, BeatsTheBossAndPicksUpEveryCoinItDropped) {
  PlayedLevel game(1, 11);
  const HeadlessAudioDevice& audio = *AudioSystem::Of(game.engine()).headless();
  const std::string coinSound = "hitCoin";
  int coinsBefore = -1;
  int coinSoundsBefore = 0;
  std::set<std::pair<std::uint32_t, std::uint32_t>> dropped;
  bool coinsLeft = true;
  // Until the level is cleared and every coin that fell is gone.
  ASSERT_TRUE(game.StepUntil([&] {
    if (coinsBefore < 0 && game.probe().gameState() == GameController::kGameRunning) {
      coinsBefore = GameMaster::UserCoin();
      coinSoundsBefore = audio.PlayCount(coinSound);
    }
    const auto coins = game.engine().FindObjectsOfType<BonusCoinInfo>();
    for (const BonusCoinInfo* coin : coins) dropped.insert({coin->slot(), coin->generation()});
    coinsLeft = !coins.empty();
    return game.counts().bossesKilled == 1 && !coinsLeft;
  })) << "the boss was not beaten, or coins were left lying";
  ASSERT_GE(coinsBefore, 0);

  const GameController* level = GameController::Of(game.engine());
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->hitCoin, coinSound);
  // Each coin touched plays the coin sound once.
  const int pickedUp = audio.PlayCount(coinSound) - coinSoundsBefore;
  EXPECT_EQ(game.counts().enemiesKilled, 3);
  EXPECT_EQ(game.counts().deaths, 0);
  // The boss of level 1 drops 3 + 2 coins; the coin enemies 5 each.
  EXPECT_GE(static_cast<int>(dropped.size()), 5);
  EXPECT_EQ((static_cast<int>(dropped.size()) - 5) % 5, 0) << dropped.size() << " coins dropped";
  EXPECT_EQ(pickedUp, static_cast<int>(dropped.size())) << "every coin that fell was picked up";
  EXPECT_EQ(GameMaster::UserCoin(), coinsBefore + pickedUp);
  std::printf("level 1: %zu coins dropped, %d picked up, coins %d -> %d, %.1f s of game time\n", dropped.size(),
              pickedUp, coinsBefore, GameMaster::UserCoin(), game.engine().time().time);
}

TEST(BotPlaysLevelNine, TooSlowATriggerFingerRunsOutOfTime) {
  // A reaction time longer than the level: the bot never fires.
  PlayedLevel game(9, 9, AutoplaySettings{.reactionSeconds = 1000});
  // The clock stands still while a popup (the preview of the next bosses) holds the pause.
  double pausedSeconds = 0;
  ASSERT_TRUE(game.StepUntil([&] {
    const GameController* level = GameController::Of(game.engine());
    if (level && level->IsPauseGame()) pausedSeconds += kHeadlessFrameSeconds;
    return game.counts().levelsEnded() > 0;
  }));
  const GameController* level = GameController::Of(game.engine());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(game.counts().levelsLost, 1);
  EXPECT_EQ(game.counts().shots, 0);
  EXPECT_EQ(game.counts().deaths, 0) << "the clock, not the enemy, ended it";
  EXPECT_EQ(level->requireTimeCountdown, 0);
  EXPECT_EQ(level->txtRequireTimeCountdown.Get()->text, "00:00");
  EXPECT_NEAR(game.engine().time().time - pausedSeconds, 25, 2) << "a 25 s limit";
  std::printf("level 9: lost after %.2f s of game time, %.2f s of it paused\n", game.engine().time().time,
              pausedSeconds);
}

TEST(BotPlaysLevelEightyFour, TheCountdownStandsStillWhileTheFreeSlotSpinHoldsThePause) {
  // Level 84 follows level 83 at once with a free slot spin over its 40 s countdown.
  PlayedLevel game(83, 3);
  ASSERT_TRUE(game.StepUntil([&] { return game.counts().levelsCleared == 1; }));
  game.engine().SetInputSource(nullptr);  // nobody answers the slot machine
  const GameController* level = nullptr;
  ASSERT_TRUE(game.StepUntil([&] {
    level = GameController::Of(game.engine());
    return level && level->gameState == GameController::kGameRunning && level->IsPauseGame();
  }));
  ASSERT_EQ(level->clearLevelMode, kTimeLimitRequirement);
  const float before = level->realtimeCountdown;
  for (int frame = 0; frame < 10 * 60; ++frame) game.Step();
  level = GameController::Of(game.engine());
  ASSERT_TRUE(level->IsPauseGame());
  EXPECT_EQ(level->realtimeCountdown, before) << "ten seconds under the slot machine";
  EXPECT_EQ(level->requireTimeCountdown, 40);

  // Once the spin is played and its panel closed, the clock runs again.
  AutoplayBot bot(game.engine(), AutoplaySettings{.reactionSeconds = 1000, .seed = 3});
  game.engine().SetInputSource(&bot);
  ASSERT_TRUE(game.StepUntil([&] { return !GameController::Of(game.engine())->IsPauseGame(); }));
  for (int frame = 0; frame < 60; ++frame) game.Step();
  EXPECT_NEAR(GameController::Of(game.engine())->realtimeCountdown, before - 1, 0.05f);
}

// The bosses of levels 275 and 300 turn a four-panel shield and stand a few metres off, where
// the high levels' spread tilts a bullet by a good part of the head: a player who never misses
// waits for the pass that lands whatever the tilt, and beats them with no miss answered.
TEST(PerfectPlayerAgainstTheFourPanelShield, ClearsTheLevelOnTheFirstTryWithoutDying) {
  for (const int level : {275, 300}) {
    for (const std::uint64_t seed : {3, 6, 8, 10}) {
      SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
      PlayedLevel game(level, seed, PlayerModel("perfect").value());
      const std::string stopped = game.Play();
      EXPECT_EQ(game.counts().levelsCleared, 1) << "stopped: " << stopped;
      EXPECT_EQ(game.counts().deaths, 0);
    }
  }
}

// Every level below 200 with a time limit, started from the home screen as a replay starts it
// (the starting speeds and the starting revolver): a player who never misses beats the clock
// with a tenth of it to spare.
class PerfectPlayerAgainstTheClock : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PerfectPlayerAgainstTheClock, ClearsTheLevelWithTimeToSpare) {
  const auto [level, seconds] = GetParam();
  for (const std::uint64_t seed : {1, 2}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PlayedLevel game(level, seed, PlayerModel("perfect").value());
    const std::string stopped = game.Play();
    EXPECT_EQ(game.counts().levelsCleared, 1) << "stopped: " << stopped;
    EXPECT_EQ(game.counts().timeOuts, 0);
    ASSERT_EQ(game.counts().timeLimitUsed.size(), 1u);
    EXPECT_LE(game.counts().timeLimitUsed[0], 0.9) << "share of the " << seconds << " s used";
  }
}

INSTANTIATE_TEST_SUITE_P(BelowTwoHundred, PerfectPlayerAgainstTheClock, ::testing::ValuesIn(kLevelCountdown),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return "Level" + std::to_string(info.param.first);
                         });

}  // namespace
}  // namespace tarvolo::testing
