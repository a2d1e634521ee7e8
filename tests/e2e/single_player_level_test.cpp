// Single-player levels played end to end by the autoplay bot on the real assets.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "e2e/played_level.h"
#include "level/level_tables.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"

namespace tarvolo::testing {
namespace {

struct LevelCase {
  int level;
  std::uint64_t seed;
};

class BotPlaysALevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(BotPlaysALevel, KillsEveryOrdinaryEnemyWithoutDying) {
  PlayedLevel game(GetParam().level, GetParam().seed);
  const std::string stopped = game.Play();

  // Once the boss and the gate are there, the level may be cleared: the profile is then at the next one.
  EXPECT_EQ(game.probe().level(), GetParam().level + game.counts().levelsCleared);
  EXPECT_EQ(game.counts().enemiesKilled, EnemyCountForLevel(GetParam().level)) << "stopped: " << stopped;
  EXPECT_EQ(game.counts().deaths, 0);
  EXPECT_NE(stopped, "the frame limit was reached");
  // Every volley at the head either kills or knocks the enemy on to its next post.
  EXPECT_GE(game.counts().shots, game.counts().enemiesKilled);
  EXPECT_GT(game.counts().headShots.value_or(0), 0);
  const Time& time = game.engine().time();
  RecordProperty("frames", std::to_string(time.frameCount));
  RecordProperty("wall_seconds", std::to_string(game.wallSeconds()));
  std::printf("level %d: %ld frames, %.1f s of game time, %.2f s of wall time, %d shots, %d bosses killed, %d cleared; "
              "stopped: %s\n",
              GetParam().level, time.frameCount, time.time, game.wallSeconds(), game.counts().shots,
              game.counts().bossesKilled, game.counts().levelsCleared, stopped.c_str());
}

INSTANTIATE_TEST_SUITE_P(RealLevels, BotPlaysALevel, ::testing::Values(LevelCase{1, 11}, LevelCase{30, 30}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

TEST(BotMissesALevel, TheEnemyShootsBackOneSecondAfterTheMissAndItsBulletKills) {
  PlayedLevel game(1, 5, AutoplaySettings{.missRate = 1});
  std::optional<double> firedAt, aimedBackAt;
  game.StepUntil([&] {
    const double now = game.engine().time().time;
    if (!firedAt && game.counts().shots == 1) firedAt = now;
    const GameController* level = GameController::Of(game.engine());
    const EnemyController* enemy = level ? level->scriptEnemy.Get() : nullptr;
    if (!aimedBackAt && enemy && enemy->enemyState == EnemyController::kAiming) aimedBackAt = now;
    return game.counts().deaths > 0;
  });
  ASSERT_TRUE(firedAt && aimedBackAt) << "the bot never fired, or the enemy never answered";
  EXPECT_NEAR(*aimedBackAt - *firedAt, GameController::kMissCheckSeconds, 1.5 * kHeadlessFrameSeconds);
  EXPECT_EQ(game.counts().deaths, 1);
  EXPECT_EQ(game.counts().shots, 1);
  EXPECT_EQ(game.counts().enemiesKilled, 0);
  EXPECT_EQ(game.counts().headShots.value_or(-1), 0);
}

}  // namespace
}  // namespace tarvolo::testing
