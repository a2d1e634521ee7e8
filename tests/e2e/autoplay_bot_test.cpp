// How the autoplay bot plays the real game: through the home screen's UI and with its
// reaction time.
#include <gtest/gtest.h>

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

/// The frame of the first volley of a level-1 run at this reaction time.
long FirstShotFrame(float reactionSeconds) {
  PlayedLevel game(1, 9, AutoplaySettings{.reactionSeconds = reactionSeconds});
  game.StepUntil([&] { return game.counts().shots > 0; });
  return game.engine().time().frameCount;
}

TEST(AutoplayBot, TapsItsReactionTimeAfterItSeesTheShot) {
  // Until the first tap the bot changes nothing in the game, so both runs see the same swing.
  const long seen = FirstShotFrame(0);
  EXPECT_GT(seen, 0);
  EXPECT_EQ(FirstShotFrame(0.1f), seen + 6);
}

}  // namespace
}  // namespace tarvolo::testing
