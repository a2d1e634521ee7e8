// How the autoplay bot plays the real game: through the home screen's UI, with its reaction
// time, and as the player models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstdlib>

#include "e2e/played_level.h"
#include "engine/ui/button.h"
#include "level/game_controller.h"

namespace tarvolo::testing {
namespace {

TEST(AutoplayBot, PressesTheStartButtonOnlyWhereTheUiShowsIt) {
  PlayedLevel game(1, 3);
  ASSERT_TRUE(game.StepUntil([&] { return game.probe().present(); }));
  GameController& level = *GameController::Of(game.engine());
  GameObject* cover = level.PanelNextWanted.Get();
  ASSERT_NE(cover, nullptr);
  Vector2 point;
  ASSERT_NE(AutoplayBot::StartButton(game.engine(), point), nullptr);

  // A full-screen panel over the button takes the taps: the bot cannot start.
  cover->SetActive(true);
  EXPECT_EQ(AutoplayBot::StartButton(game.engine(), point), nullptr);
  game.engine().RunFrames(120, kHeadlessFrameSeconds);
  EXPECT_EQ(game.probe().gameState(), GameController::kGameNotRunning);

  cover->SetActive(false);
  EXPECT_TRUE(game.StepUntil([&] { return game.probe().gameState() == GameController::kGameRunning; }));
  EXPECT_FALSE(level.PanelMain.Get()->activeSelf());
}

/// The frame of the first volley of a level-1 run with these bot settings.
long FirstShotFrame(AutoplaySettings settings, std::uint64_t seed = 9) {
  PlayedLevel game(1, seed, settings);
  game.StepUntil([&] { return game.counts().shots > 0; });
  return game.engine().time().frameCount;
}

TEST(AutoplayBot, TapsItsReactionTimeAfterItSeesTheShot) {
  // Until the first tap the bot changes nothing in the game, so both runs see the same swing.
  const long seen = FirstShotFrame({});
  EXPECT_GT(seen, 0);
  EXPECT_EQ(FirstShotFrame({.reactionSeconds = 0.1f}), seen + 6);
}

TEST(AutoplayBot, AHandWithATimingErrorTapsEarlyOrLateAroundTheBestMoment) {
  // 50 ms is three frames: over a few seeds some first taps come before the flawless bot's
  // and some after, none further off than four standard deviations.
  int early = 0, late = 0;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    const long offset = FirstShotFrame({.timingSdSeconds = 0.05f}, seed) - FirstShotFrame({}, seed);
    EXPECT_LE(std::abs(offset), 12) << "seed " << seed;
    early += offset < 0 ? 1 : 0;
    late += offset > 0 ? 1 : 0;
  }
  EXPECT_GT(early, 0);
  EXPECT_GT(late, 0);
}

TEST(AutoplayBot, ThePlayerModelsClearTheFirstLevelWithTheirOwnShareOfHeadShots) {
  struct Case {
    std::string model;
    double fewestHeads, mostHeads;  // shares of the volleys
  };
  for (const Case& model : std::vector<Case>{{"perfect", 1, 1}, {"good", 0.5, 1}, {"casual", 0.05, 0.6}}) {
    SCOPED_TRACE(model.model);
    PlayedLevel game(1, 4, PlayerModel(model.model).value());
    game.Play();
    EXPECT_EQ(game.counts().levelsCleared, 1);
    ASSERT_GT(game.counts().shots, 0);
    const double heads = static_cast<double>(game.counts().headShots.value_or(0)) / game.counts().shots;
    EXPECT_GE(heads, model.fewestHeads);
    EXPECT_LE(heads, model.mostHeads);
  }
  EXPECT_FALSE(PlayerModel("sharpshooter"));
}

}  // namespace
}  // namespace tarvolo::testing
