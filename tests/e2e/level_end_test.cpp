// Level ends played end to end by the autoplay bot on the real assets: clears in a row through
// the gates, reloads and wanted lists, and a death undone by the continue advert.
#include <gtest/gtest.h>

#include "app/autoplay_bot.h"
#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "app/paths.h"
#include "e2e/played_level.h"
#include "engine/clock.h"
#include "level/game_controller.h"
#include "level/level_probe.h"
#include "profile/game_master.h"
#include "profile/signed_prefs.h"
#include "services/scripted_services.h"
#include "services/service_set.h"
#include "support/scratch_dir.h"

namespace tarvolo::testing {
namespace {

/// The game in a fresh data folder at level 1, headless, with the scripted advert service.
class HeadlessGame {
 public:
  explicit HeadlessGame(std::uint64_t seed) {
    const GamePaths paths = ResolveGamePaths(dir_.path(), PathEnvironment{});
    CreateGamePaths(paths);
    engine_ = CreateGameEngine(seed, paths);
    engine_->SetClock(std::make_unique<FixedClock>(kSomeMorning));
    ServicesOf(*engine_).rewardedAds = std::make_unique<ScriptedRewardedAds>();
  }
  ~HeadlessGame() { engine_->SetInputSource(nullptr); }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  void Step() {
    engine_->Step(kHeadlessFrameSeconds);
    tally_.Observe(*engine_);
  }
  template <class Done>
  bool StepUntil(Done done) {
    for (long frame = 0; frame < kLevelFrameCap; ++frame) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  Engine& engine() { return *engine_; }
  PlayTally& tally() { return tally_; }
  const PlayCounts& counts() const { return tally_.counts(); }
  GameController* level() { return GameController::Of(*engine_); }

 private:
  ScratchDir dir_;
  std::unique_ptr<Engine> engine_;
  PlayTally tally_;
};

TEST(LevelEnd, TheBotClearsLevelsOneToTwelveInARow) {
  constexpr std::uint64_t kSeed = 1;
  HeadlessGame game(kSeed);
  AutoplayBot bot(game.engine(), AutoplaySettings{.seed = kSeed});
  game.engine().SetInputSource(&bot);
  const std::string stopped = StepUntilDone(game.engine(), game.tally(), RunLimits{.frames = 12 * kLevelFrameCap, .levels = 12, .stillSeconds = std::nullopt});

  EXPECT_EQ(stopped, "12 levels have ended");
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
  HeadlessGame game(kSeed);
  AutoplayBot missing(game.engine(), AutoplaySettings{.missRate = 1, .seed = kSeed});
  AutoplayBot steady(game.engine(), AutoplaySettings{.seed = kSeed});
  game.engine().SetInputSource(&missing);
  ASSERT_TRUE(game.StepUntil([&] { return game.counts().deaths == 1; }));
  const int stopIndex = game.level()->currPointIndex;
  const Vector3 stop = game.level()->ListPointsToAttack.back().position();

  game.engine().SetInputSource(&steady);
  ASSERT_TRUE(game.StepUntil([&] { return game.counts().continues == 1; })) << "the continue advert pays";
  GameController& level = *game.level();
  EXPECT_EQ(level.gameState, GameController::kGameRunning);
  EXPECT_EQ(level.currPointIndex, stopIndex);
  EXPECT_LT(Vector3::Distance(level.mainPlayer.Get()->transform().position(), stop), 0.01f);
  EXPECT_TRUE(level.haveShowContinue);

  ASSERT_TRUE(game.StepUntil([&] { return game.counts().levelsEnded() == 1; }));
  EXPECT_EQ(game.counts().levelsCleared, 1);
  EXPECT_EQ(game.counts().deaths, 1);
  EXPECT_EQ(GameMaster::UserLevel(), 2);
}

}  // namespace
}  // namespace tarvolo::testing
