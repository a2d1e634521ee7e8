// Popups that open together over a starting level: the scene reloaded after level 20 starts
// level 21 behind the preview of the next bosses and, on top of it, the free slot spin or,
// on a streak day, the daily reward. The level may not fire until both are closed, in
// whichever order, and the presses on their buttons never fire.
#include <gtest/gtest.h>

#include <string>

#include "home_fixture.h"

namespace tarvolo::testing {
namespace {

constexpr std::string_view kPreviewSkip = "PanelNextWanted/NextWanted/btnSkip";

struct Popup {
  const char* name;
  bool streakDay;          ///< the daily reward opens instead of the slot machine
  const char* closeButton;  ///< shown once the popup can be closed
};

const Popup kPopups[] = {{"free slot spin", false, "PanelSlotMachine/Card/btnCancel"},
                         {"daily reward", true, "DailyReward/PanelDailyReward/Card/btnCloseNoAds"}};

class PopupsOverALevel : public HomeScene {
 protected:
  /// Opens the home scene as the clear of level 20 leaves it, with the popup's panel and the
  /// boss preview open over the running level 21 and the character ready to fire.
  void OpenLevel21(const Popup& popup) {
    OpenHome();  // the first launch: the streak starts today
    if (popup.streakDay) NextDay();
    GameMaster::SetUserLevel(21);
    GameMaster::SetIsNextPlay(true);
    GameMaster::SetNeedShowNextWanted(1);
    OpenHome();
    ASSERT_EQ(level()->gameState, GameController::kGameRunning);
    ASSERT_TRUE(Shown("PanelNextWanted")) << "the boss preview is open";
    ASSERT_TRUE(RunUntil([&] {
      return level()->playerState == GameController::kPlayerReadyToFire &&
             level()->enemyState == GameController::kEnemyWaiting && Shown(kPreviewSkip) && Shown(popup.closeButton);
    })) << popup.name;
    ASSERT_TRUE(level()->IsPauseGame());
  }

  template <class Done>
  bool RunUntil(Done done) {
    for (int frame = 0; frame < 60 * 30; ++frame) {
      if (done()) return true;
      engine.RunFrames(1);
    }
    return done();
  }

  bool Fired() const { return level()->playerState == GameController::kPlayerFired; }

  /// A tap in the middle of the screen, where the enemy stands.
  void TapTheLevel() {
    const Vector2 middle = engine.screenSize() * 0.5f;
    engine.input().QueuePress(middle);
    engine.input().QueueRelease(middle);
    engine.RunFrames(2);
  }
};

TEST_F(PopupsOverALevel, TheLevelFiresOnlyOnceBothPopupsAreClosedInEitherOrder) {
  for (const Popup& popup : kPopups) {
    for (const bool previewFirst : {false, true}) {
      SCOPED_TRACE(std::string(popup.name) + (previewFirst ? ", preview closed first" : ", preview closed last"));
      OpenLevel21(popup);
      if (HasFatalFailure()) return;
      TapTheLevel();
      EXPECT_FALSE(Fired()) << "both popups are open";
      // The player closes the one on top first: the home screen's popups are drawn over the
      // preview, so for the other order the preview is lifted above them.
      if (previewFirst) Ui("PanelNextWanted")->transform().SetAsLastSibling();

      Tap(previewFirst ? kPreviewSkip : popup.closeButton);
      EXPECT_FALSE(Fired()) << "the press on the first close button";
      EXPECT_TRUE(level()->IsPauseGame()) << "one popup is still open";
      TapTheLevel();
      EXPECT_FALSE(Fired()) << "one popup is still open";

      Tap(previewFirst ? popup.closeButton : kPreviewSkip);
      EXPECT_FALSE(Fired()) << "the press on the last close button";
      EXPECT_FALSE(Shown("PanelNextWanted"));
      EXPECT_FALSE(level()->IsPauseGame());
      TapTheLevel();
      EXPECT_TRUE(Fired()) << "both popups are closed";
    }
  }
}

}  // namespace
}  // namespace tarvolo::testing
