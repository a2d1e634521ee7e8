/*
 * Plays a headless level to its two endings, cleared and lost, and checks what each leaves in the
 * profile, on the panels and in the analytics log. Tests call the controller's handlers or kill
 * the player directly, then step frames of 1/60 s until a delay has run out. Scripted services
 * take the place of adverts, leaderboards and analytics, so a test decides whether a video is
 * ready, watched or closed early. A level must be opened before its controller, player or panels
 * are used, and profile values are set before the ending that reads them.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/continus_game.h"
#include "level/level_end_rules.h"
#include "level/level_tables.h"
#include "level/ufo_conntroller.h"
#include "level_fixture.h"
#include "profile/signed_prefs.h"
#include "services/scripted_services.h"

namespace tarvolo::testing {
namespace {

// An empty handle counts as not shown, and so does an object that is active itself but sits under
// an inactive parent.
bool IsShown(const Handle<GameObject>& object) {
  const GameObject* target = object.Get();
  return target && target->activeInHierarchy();
}

class LevelEnd : public LevelTest {
 protected:
  // Sign-in fails by default, so a clear can be checked for posting no scores. The body may use
  // `doubles` because members are initialised before it runs.
  LevelEnd() { doubles.leaderboards->signInSucceeds = false; }

  bool Logged(const std::string& event) const {
    for (const std::string& logged : doubles.analytics->events) {
      if (logged == event) return true;
    }
    return false;
  }

  /// Starts `level`, and shoots the player at its first stop; the offer or the game over
  /// comes 0.6 s later.
  GameController& ShootPlayer(int level) {
    GameController& controller = StartAndReachFirstStop(level);
    player().Die();
    return controller;
  }

  // Dereferences the panel and its component unchecked, so call it only once the controller has
  // built its panels.
  tarvolo::ContinusGame& Offer() {
    return *controller().PanelContinusGame.Get()->GetComponent<tarvolo::ContinusGame>();
  }

  // Initialised after the LevelTest base, so the services go into an engine that already has its
  // clock and templates.
  ScriptedServices doubles = InstallScriptedServices(engine);
};

// Expected results of clearing one level. The ranges are inclusive: equal ends demand one exact
// value, and wider ones allow for a choice that may differ between runs.
struct ClearCase {
  int clearedLevel;
  int bossTypeLeast, bossTypeMost;
  int mapLeast, mapMost;
  bool completesWantedList;
};

class LevelClear : public LevelEnd, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(LevelClear, MovesTheProfileOnToTheNextLevel) {
  const ClearCase& clear = GetParam();
  const int newLevel = clear.clearedLevel + 1;
  GameController& level = OpenLevel(clear.clearedLevel);
  // A known list and a zero flag, so the checks below can tell a list that was replaced from one
  // left alone.
  SignedPrefs::SetString("list_boss", "1_2_3");
  GameMaster::SetNeedShowNextWanted(0);
  level.currScore = 1234;
  level.ShowLevelClear();

  EXPECT_EQ(level.gameState, GameController::kGameCleared);
  EXPECT_EQ(GameMaster::UserLevel(), newLevel);
  EXPECT_TRUE(Logged("User_clear_level_" + std::to_string(newLevel)));
  EXPECT_TRUE(doubles.leaderboards->reported.empty()) << "no posts without sign-in";
  EXPECT_GE(GameMaster::BossAppearType(), clear.bossTypeLeast);
  EXPECT_LE(GameMaster::BossAppearType(), clear.bossTypeMost);
  // The fallback of -1 lies below each case's lowest map, so a key that was never written fails
  // the test.
  const int map = SignedPrefs::GetInt("curr_map", -1);
  EXPECT_GE(map, clear.mapLeast);
  EXPECT_LE(map, clear.mapMost);
  EXPECT_EQ(GameMaster::UserScore(), 1234);
  EXPECT_EQ(GameMaster::UserBestScore(), 1234);
  EXPECT_EQ(IsShown(level.PanelBlackList), clear.completesWantedList);
  EXPECT_EQ(GameMaster::NeedShowNextWanted() != 0, clear.completesWantedList);
  EXPECT_EQ(SignedPrefs::GetString("list_boss", "") != "1_2_3", clear.completesWantedList)
      << "a completed list makes the next";
  EXPECT_EQ(GameMaster::IsNextPlay(), !clear.completesWantedList) << "the next level starts at once";
}

// The wanted list depends on the new level, not the cleared one: clearing 3 opens level 4, which
// completes a list, while clearing 51 opens 52, which does not. Maps follow the level number up to
// 16 here; for level 52 anything from 9 to 48 passes.
INSTANTIATE_TEST_SUITE_P(Levels, LevelClear,
                         ::testing::Values(ClearCase{1, 2, 2, 2, 2, false}, ClearCase{2, 3, 3, 3, 3, false},
                                           ClearCase{3, 1, 5, 4, 4, true}, ClearCase{10, 1, 5, 11, 11, true},
                                           ClearCase{15, 1, 5, 16, 16, true}, ClearCase{51, 1, 5, 9, 48, false}));

TEST(LevelEndRules, WantedListsCompleteAtTheStartOfEachGroup) {
  std::vector<int> completing;
  for (int level = 1; level <= 31; ++level) {
    if (CompletesWantedList(level)) completing.push_back(level);
  }
  // The gaps are 3, 4 and then 5 levels, so a plain "every fifth level" rule would fail at the
  // start.
  EXPECT_EQ(completing, (std::vector<int>{4, 7, 11, 16, 21, 26, 31}));
}

TEST_F(LevelEnd, TheClaimOfACompletedListOpensTheWheelWhoseCloseGoesOnToTheNextLevel) {
  // Clearing level 6 opens level 7, one of the levels that complete a list, so the claim panel
  // appears.
  GameController& level = OpenLevel(6);
  GameObject* wheel = engine.CreateObject("BossRewardSpin");
  wheel->SetActive(false);
  level.panelBossReward = wheel;
  level.ShowLevelClear();
  ASSERT_TRUE(IsShown(level.PanelBlackList));
  level.btnClaimRewardBackList.Get()->Click();
  EXPECT_TRUE(wheel->activeSelf());
  EXPECT_FALSE(IsShown(level.PanelBlackList));
  EXPECT_FALSE(GameMaster::IsNextPlay()) << "the wheel is still to spin";
  level.OnClickCloseBossReward();
  EXPECT_TRUE(GameMaster::IsNextPlay());
}

TEST_F(LevelEnd, TheGateComesDownAtTheSecondPostAndTheWalkIntoItClearsTheLevel) {
  GameController& level = StartAndReachFirstStop(12);
  level.gateTemplate = "Props/Gate";
  level.AddGateToExist();
  EXPECT_EQ(level.playerState, GameController::kPlayerToGate);
  // From the stop at point 1, the posts ahead are points 3 and 7, four points apart.
  EXPECT_EQ(level.currPointIndex, 7) << "the leg ends at the second post ahead";
  const Vector3 rest = RoadPointPosition(7) + Vector3::up();
  // The gate is found by its component among the scene's root objects, since the test gets no
  // pointer to it from the call.
  UFOConntroller* gate = nullptr;
  for (GameObject* root : engine.activeScene()->rootObjects()) {
    if (auto* found = root->GetComponent<UFOConntroller>()) gate = found;
  }
  ASSERT_NE(gate, nullptr);
  RunSeconds(0.9f);
  EXPECT_GT(gate->transform().position().y, rest.y + 1) << "still coming down";
  RunSeconds(0.4f);
  EXPECT_FALSE(gate->flyToTarget);
  EXPECT_NEAR(gate->transform().position().y, rest.y, 0.3f);

  // 600 frames are 10 s of game time. The level number is the signal, as it moves from 12 to 13 on
  // the clear.
  ASSERT_TRUE(RunUntil([&] { return GameMaster::UserLevel() == 13; }, 600)) << "walked in and cleared";
  EXPECT_EQ(level.gameState, GameController::kGameCleared);
}

TEST_F(LevelEnd, TheContinueBarShowsCancelAfterAboutOneSecondAndEndsAfterThirteen) {
  GameController& level = ShootPlayer(1);
  EXPECT_EQ(level.gameState, GameController::kGameNotRunning);
  RunSeconds(0.6f);
  ASSERT_TRUE(IsShown(level.PanelContinusGame));
  tarvolo::ContinusGame& offer = Offer();
  // Times count from the offer's appearance: 1.2 s, then 1.4 s, 13.1 s and 13.5 s. The checks
  // bracket each change rather than pin its exact frame.
  RunSeconds(1.2f);
  EXPECT_FALSE(offer.isCancelActive);
  RunSeconds(0.2f);
  EXPECT_TRUE(offer.isCancelActive) << "after about 1.3 s";
  RunSeconds(11.7f);
  EXPECT_TRUE(IsShown(level.PanelContinusGame)) << "13.1 s";
  RunSeconds(0.4f);
  EXPECT_FALSE(IsShown(level.PanelContinusGame)) << "13.5 s";
  EXPECT_TRUE(IsShown(level.PanelGameOver));
  EXPECT_EQ(level.gameState, GameController::kGameOver);
}

TEST_F(LevelEnd, AContinueAdvertClosedEarlyEndsTheLevel) {
  GameController& level = ShootPlayer(1);
  RunSeconds(0.7f);
  level.OnclickContinusGame();
  ASSERT_TRUE(doubles.rewardedAds->playing);
  EXPECT_TRUE(Logged("Continus_by_ads"));
  EXPECT_TRUE(Logged("Continus_by_ads_lv_1"));
  doubles.rewardedAds->CloseEarly();
  EXPECT_FALSE(IsShown(level.PanelContinusGame));
  EXPECT_TRUE(IsShown(level.PanelGameOver));
  EXPECT_EQ(level.gameState, GameController::kGameOver);
  EXPECT_EQ(level.rewardVideoMode, GameController::kCoinInGameOverMode);
}

TEST_F(LevelEnd, WithNoVideoReadyTheOfferWaitsWithItsCountdownStopped) {
  doubles.rewardedAds->videoReady = false;
  GameController& level = ShootPlayer(1);
  RunSeconds(0.7f);
  level.OnclickContinusGame();
  EXPECT_TRUE(IsShown(level.PanelReloadRewardAds));
  const float bar = Offer().timeOut;
  // Longer than the 13.5 s by which a running countdown would have closed the panel, so the offer
  // can only still be there if it stopped.
  RunSeconds(20);
  EXPECT_TRUE(IsShown(level.PanelContinusGame));
  EXPECT_EQ(Offer().timeOut, bar);
  EXPECT_TRUE(Offer().isCancelActive);
  level.OnclickCancelContinusGame();
  EXPECT_TRUE(IsShown(level.PanelGameOver));
}

TEST_F(LevelEnd, APaidContinueResumesAtTheSameStopOncePerLevel) {
  GameController& level = ShootPlayer(1);
  // Taken before the continue, so the player's later position is compared with the stop where the
  // death happened.
  const Vector3 stop = level.ListPointsToAttack.back().position();
  RunSeconds(0.7f);
  level.OnclickContinusGame();
  doubles.rewardedAds->WatchToEnd();
  EXPECT_FALSE(IsShown(level.PanelContinusGame));
  EXPECT_EQ(level.gameState, GameController::kGameRunning);
  EXPECT_EQ(GameMaster::NumberUseRestoreHp(), 1);
  EXPECT_EQ(player().transform().parent(), nullptr) << "off the roller";
  EXPECT_LT(Vector3::Distance(player().transform().position(), stop), 0.01f);
  ASSERT_TRUE(RunUntil([&] { return level.TapWouldFire(); })) << "the fight resumes";

  player().Die();
  RunSeconds(0.7f);
  EXPECT_FALSE(IsShown(level.PanelContinusGame)) << "one continue per level";
  EXPECT_TRUE(IsShown(level.PanelGameOver));
}

TEST_F(LevelEnd, AGameOverKeepsTheBestScoreAndDropsTheRunsScore) {
  GameMaster::SetUserBestScore(300);
  GameController& level = StartAndReachFirstStop(5);
  level.currScore = 500;
  // Marks the continue as already offered, so the death leads straight to the game over.
  level.haveShowContinue = true;
  player().Die();
  RunSeconds(0.7f);
  ASSERT_EQ(level.gameState, GameController::kGameOver);
  EXPECT_EQ(GameMaster::UserBestScore(), 500);
  EXPECT_EQ(GameMaster::UserScore(), 0);
  EXPECT_EQ(GameMaster::NumberUseRestoreHp(), 0);
  EXPECT_FALSE(GameMaster::IsNextPlay());
  EXPECT_EQ(level.txtBestScoreGameOver.Get()->text, "500");
  EXPECT_EQ(level.txtLevelGameOver.Get()->text, "LEVEL 5");
  EXPECT_TRUE(Logged("User_die_level_5"));
}

TEST_F(LevelEnd, TheGameOversCoinAdvertPaysFiftyCoinsWhenWatched) {
  GameController& level = StartAndReachFirstStop(2);
  level.ShowGameOver();
  ASSERT_TRUE(IsShown(level.btnWatchAdsToGetCoin));
  // Read after the game over is shown, so only the advert's payment can change the difference.
  const int coins = GameMaster::UserCoin();
  level.OnClickWatchAdsInGameOver();
  EXPECT_TRUE(Logged("Coin_by_ads_in_gameover"));
  doubles.rewardedAds->CloseEarly();
  EXPECT_EQ(GameMaster::UserCoin(), coins) << "closed early: nothing";
  level.OnClickWatchAdsInGameOver();
  doubles.rewardedAds->WatchToEnd();
  EXPECT_EQ(GameMaster::UserCoin(), coins + 50);
  EXPECT_TRUE(IsShown(level.PanelGameOver));
}

}  // namespace
}  // namespace tarvolo::testing
