/*
 * Drives the loading scene on the headless engine, frame by frame, until the home scene takes
 * over. The fixture registers both scenes, with a stub home scene that counts its builds, and two
 * tests set how long the simulated load takes. The checks compare the bar's fill with the frames
 * run and see that one GameMaster and its music survive the switch.
 */
#include "profile/loading_home_scene.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/ui/image.h"
#include "profile/game_master.h"
#include "profile_fixture.h"

namespace tarvolo {
namespace {

class LoadingSceneTest : public testing::ProfileTest {
 protected:
  LoadingSceneTest() {
    RegisterLoadingScene(engine);
    // The stub holds a single object named Home, so a Canvas found after the switch could only be
    // left over from the loading screen.
    engine.RegisterScene(kHomeSceneIndex, "Home", [this](Engine& e, Scene&) {
      ++homeBuilds;
      e.CreateObject("Home");
    });
  }
  // Call this only while the loading scene is active: once home is active the Canvas is gone and
  // the lookup has nothing to dereference.
  Image* Bar() { return engine.Find("Canvas/LoadingBarBack/LoadingBar")->GetComponent<Image>(); }
  bool AtHome() const { return engine.activeScene()->buildIndex() == kHomeSceneIndex; }

  int homeBuilds = 0;
};

TEST_F(LoadingSceneTest, AFastHomeSceneStillShowsTheBarFillingForAboutOneSecond) {
  engine.SetSimulatedLoadSeconds(0.2f);
  engine.LoadScene(kLoadingSceneIndex);
  engine.Step(1.0f / 60);  // the loading scene becomes active
  float lastFill = 0;
  int frames = 0;
  // The bar is read after a step only if home is not yet active, because the switch removes it.
  // The limit of 600 frames ends the loop if home never appears.
  while (!AtHome() && frames < 600) {
    Image* bar = Bar();
    engine.Step(1.0f / 60);
    ++frames;
    if (AtHome()) break;
    EXPECT_GE(bar->fillAmount(), lastFill);
    EXPECT_LE(bar->fillAmount(), frames / 60.0f + 1e-4f);  // at most one bar per second
    lastFill = bar->fillAmount();
  }
  EXPECT_TRUE(AtHome());
  // The simulated load is over after 0.2 s, or 12 frames, but a bar filling at one per second
  // needs 60. The upper bound leaves four frames for the switch.
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 64);
  EXPECT_EQ(homeBuilds, 1);
  EXPECT_EQ(engine.time().targetFrameRate, 60);
  // GameMaster came along; the loading screen did not.
  EXPECT_NE(GameMaster::staticScript(), nullptr);
  EXPECT_EQ(engine.Find("Canvas"), nullptr);
  EXPECT_EQ(GameMaster::NumberOpenGame(), 1);
}

TEST_F(LoadingSceneTest, ASlowHomeSceneHoldsTheBarBelowTheRealProgress) {
  engine.SetSimulatedLoadSeconds(3.0f);
  engine.LoadScene(kLoadingSceneIndex);
  engine.Step(1.0f / 60);
  engine.RunFrames(90);  // 1.5 s: the load reports about 0.45
  EXPECT_FALSE(AtHome());
  // At one bar per second the bar would be full by now, so 0.45 shows that the load's progress
  // holds it back. The next 180 frames bring the total to 4.5 s, past the 3 s load.
  EXPECT_NEAR(Bar()->fillAmount(), 0.45f, 0.02f);
  engine.RunFrames(180);
  EXPECT_TRUE(AtHome());
}

TEST_F(LoadingSceneTest, LoadingTheSceneAgainKeepsTheFirstGameMaster) {
  engine.LoadScene(kLoadingSceneIndex);
  engine.Step(1.0f / 60);
  GameMaster* first = GameMaster::staticScript();
  engine.RunFrames(120);
  ASSERT_TRUE(AtHome());
  engine.LoadScene(kLoadingSceneIndex);
  engine.RunFrames(120);
  // The second pass through the loading scene builds home again but is not a new run, so the open
  // count stays at 1.
  EXPECT_EQ(GameMaster::staticScript(), first);
  EXPECT_EQ(engine.FindObjectsOfType<GameMaster>().size(), 1u);
  EXPECT_EQ(GameMaster::NumberOpenGame(), 1);
  EXPECT_EQ(homeBuilds, 2);
}

TEST_F(LoadingSceneTest, TheBackgroundMusicLoopsOnlyWhileMusicIsOn) {
  engine.LoadScene(kLoadingSceneIndex);
  engine.RunFrames(3);
  HeadlessAudioDevice& recorder = *AudioSystem::Of(engine).headless();
  ASSERT_EQ(recorder.PlayCount("backgroundMusic"), 1);
  EXPECT_TRUE(recorder.played().back().loop);
  EXPECT_EQ(recorder.playingCount(), 1);
  GameMaster::SetSettingMusicOnOff(0);
  EXPECT_EQ(recorder.playingCount(), 0);
  engine.RunFrames(120);  // through the switch to the home scene: the music keeps its object
  GameMaster::SetSettingMusicOnOff(1);
  EXPECT_EQ(recorder.PlayCount("backgroundMusic"), 2);
  EXPECT_EQ(recorder.playingCount(), 1);
}

}  // namespace
}  // namespace tarvolo
