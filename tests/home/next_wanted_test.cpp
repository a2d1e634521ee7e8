// The next-wanted preview: the coming bosses and the skip button while the warning types.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "home/next_wanted.h"
#include "home_fixture.h"

namespace tarvolo::testing {
namespace {

constexpr std::string_view kPanel = "PanelNextWanted";
constexpr std::string_view kPreview = "PanelNextWanted/NextWanted/";

TEST_F(HomeScene, TheNextWantedPreviewShowsBosses33And31AndTheSkipButtonWhileTyping) {
  OpenHome();
  Ui(kPanel)->SetActive(true);
  // The panel is opened by hand here, so the pause is taken by hand too, with the panel as its
  // holder; the skip button must release it at the end.
  level()->HoldPause(*Ui(kPanel));
  engine.RunFrames(1);
  EXPECT_EQ(Ui(std::string(kPreview) + "imgBoss1")->GetComponent<Image>()->sprite, NextWanted::BossIconPath(33));
  EXPECT_EQ(Ui(std::string(kPreview) + "imgBoss2")->GetComponent<Image>()->sprite, NextWanted::BossIconPath(31));
  EXPECT_TRUE(Shown(std::string(kPreview) + "imgBoss1"));
  EXPECT_FALSE(Shown(std::string(kPreview) + "imgBoss2"));
  // The second boss stays hidden at first and must be visible by frame 37, about 0.62 s in.
  engine.RunFrames(36);
  EXPECT_TRUE(Shown(std::string(kPreview) + "imgBoss2"));

  engine.RunFrames(110);  // 2.45 s
  EXPECT_FALSE(Shown(std::string(kPreview) + "btnSkip"));
  // Frame 151 is about 2.52 s, so the skip button has to appear within the four frames after 2.45
  // s.
  engine.RunFrames(4);
  ASSERT_TRUE(Shown(std::string(kPreview) + "btnSkip"));
  // Drops the trailing slash of the prefix to get the path of the preview object itself.
  auto* preview = Ui(std::string(kPreview).substr(0, kPreview.size() - 1))->GetComponent<NextWanted>();
  EXPECT_TRUE(preview->isDrawDesc);
  EXPECT_FALSE(Ui(std::string(kPreview) + "txtDesc")->GetComponent<Text>()->text.empty());

  Tap(std::string(kPreview) + "btnSkip");
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(level()->IsPauseGame());
}

}  // namespace
}  // namespace tarvolo::testing
