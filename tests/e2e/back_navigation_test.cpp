// Escape (or a phone's Back) on the home screen: the topmost open panel closes as its own
// close button would close it, and the bare home screen quits. The "PAUSED" notice shows
// over everything while the window is away, in the profile's language.
#include <gtest/gtest.h>

#include "app/back_navigation.h"
#include "app/desktop/paused_notice.h"
#include "app/desktop/ui_draw_list.h"
#include "home/home_fixture.h"
#include "profile/game_master.h"

namespace tarvolo::testing {
namespace {

class BackKey : public HomeScene {};

GameObject* FindShown(GameObject* root, std::string_view name) {
  if (!root || !root->activeInHierarchy()) return nullptr;
  if (root->name() == name) return root;
  for (Transform* child : root->transform().children()) {
    if (GameObject* found = FindShown(&child->gameObject(), name)) return found;
  }
  return nullptr;
}

TEST_F(BackKey, ClosesTheTopmostPanelFirstAndQuitsOnTheBareHomeScreen) {
  OpenHome();
  GameMaster::SetUserCoin(5000);
  Tap("PanelMain/HomeButtons/btnArmory");
  FinishCameraMove();
  ASSERT_TRUE(Shown("HomeArmory"));
  GameObject* buy = FindShown(Ui("HomeArmory"), "btnBuy");
  ASSERT_NE(buy, nullptr) << "a gun for sale";
  const Vector2 at = buy->GetComponent<RectTransform>()->screenRect().center();
  engine.input().QueuePress(at);
  engine.input().QueueRelease(at);
  engine.RunFrames(2);
  ASSERT_TRUE(Shown("HomePopups/PanelConfirmBuyItem"));

  EXPECT_EQ(GoBack(engine), BackResult::Closed);
  engine.RunFrames(2);
  EXPECT_FALSE(Shown("HomePopups/PanelConfirmBuyItem")) << "the topmost panel closes first";
  EXPECT_TRUE(Shown("HomeArmory"));
  EXPECT_EQ(GoBack(engine), BackResult::Closed);
  FinishCameraMove();
  EXPECT_FALSE(Shown("HomeArmory"));
  EXPECT_TRUE(Shown("PanelMain"));

  Tap("PanelMain/HomeButtons/btnSetting");
  ASSERT_TRUE(Shown("HomePopups/PanelSetting"));
  EXPECT_EQ(GoBack(engine), BackResult::Closed);
  engine.RunFrames(2);
  EXPECT_FALSE(Shown("HomePopups/PanelSetting"));

  EXPECT_EQ(GoBack(engine), BackResult::Quit) << "nothing open: the game ends";
}

TEST_F(BackKey, SkipsTheWantedPreviewAndThenLeavesTheLevelAlone) {
  OpenHome();
  Tap("PanelMain/BtnStart");
  ASSERT_FALSE(Shown("PanelMain"));
  // The first level opens on the preview of the wanted bosses; its skip button comes soon.
  for (int frame = 0; frame < 600 && !FindShown(Ui("PanelNextWanted"), "btnSkip"); ++frame) engine.RunFrames(1);
  ASSERT_NE(FindShown(Ui("PanelNextWanted"), "btnSkip"), nullptr);
  EXPECT_EQ(GoBack(engine), BackResult::Closed);
  engine.RunFrames(30);
  EXPECT_FALSE(Shown("PanelNextWanted"));
  EXPECT_EQ(GoBack(engine), BackResult::Nothing) << "the level goes on";
}

TEST_F(BackKey, ThePausedNoticeIsDrawnOverEverythingInTheProfilesLanguage) {
  OpenHome();
  GameMaster::SetSettingLanguage(2);  // German
  GameMaster::LoadLanguage();
  PausedNotice notice;
  notice.Show(engine);
  UiDrawList list;
  BuildUiDrawList(engine, list);
  ASSERT_FALSE(list.quads.empty());
  ASSERT_NE(list.quads.back().text, nullptr);
  EXPECT_EQ(list.quads.back().text->text, "PAUSIERT");
  EXPECT_TRUE(notice.shown());
  notice.Hide();
  BuildUiDrawList(engine, list);
  EXPECT_TRUE(list.quads.empty() || !list.quads.back().text || list.quads.back().text->text != "PAUSIERT");
}

}  // namespace
}  // namespace tarvolo::testing
