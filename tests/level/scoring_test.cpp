/*
 * Exercises scoring, coins and level requirements in a simulated level. Several results arrive in
 * two stages: the value held by GameController or GameMaster changes within the call, while the
 * matching text, effect or flying coins catch up over later frames. Tests therefore check once
 * before advancing time and again after it, often waiting slightly longer than the delay in
 * question. Scores, coins and the requirement schedule sit behind static GameMaster accessors, and
 * tests set them before the call that reads them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/coin_move.h"
#include "level/scoring_tables.h"
#include "level/level_probe.h"
#include "level/move_coin.h"
#include "level_fixture.h"

namespace tarvolo::testing {
namespace {

class Scoring : public LevelTest {
 protected:
  HeadlessAudioDevice& audio() { return *AudioSystem::Of(engine).headless(); }
  // A text that no longer exists reads as "(none)", so a comparison fails with a clear message
  // instead of dereferencing null.
  static std::string TextOf(const Handle<Text>& text) { return text.Get() ? text.Get()->text : "(none)"; }
  // A destroyed object counts as not shown, so expecting false accepts both a hidden object and
  // one that is gone. Only the object's own active flag is read, not that of its parents.
  static bool IsShown(const Handle<GameObject>& object) { return object.Get() && object.Get()->activeSelf(); }
  int CountOnCanvas(const char* name) {
    int count = 0;
    for (const Transform* child : scene.canvas->transform().children()) {
      // Objects waiting for destruction can still be listed as children, so they are left out of
      // the count.
      if (child->gameObject().name() == name && !child->gameObject().destroyRequested()) ++count;
    }
    return count;
  }
};

// Each step: 'H' a head hit that scores, 'B' a body hit that scores, 'W' a wait of 1.05 s.
struct RunCase {
  const char* name;
  const char* steps;
  bool boss;
  // One entry for each hit that scores. A wait adds none, so "HHHWH" has four entries.
  std::vector<int> multipliers;
};

class HeadShotRun : public Scoring, public ::testing::WithParamInterface<RunCase> {};

TEST_P(HeadShotRun, MultipliesTheScoreOfTheLevel) {
  GameController& level = OpenLevel(7);
  // The boss comes after the ordinary enemies, so an index equal to their number makes it the
  // boss's turn.
  if (GetParam().boss) level.currEnemyIndex = level.numberEnemy;
  const int type = GetParam().boss ? EnemyController::kTypeBoss : EnemyController::kTypeOrdinary;
  std::vector<int> multipliers;
  for (const char* step = GetParam().steps; *step; ++step) {
    if (*step == 'W') {
      RunSeconds(1.05f);
      continue;
    }
    const int before = level.currScore;
    // As the enemy reports it: the hit first, then the score of the post.
    if (*step == 'H') level.EnemyHeadShotDamage(type, 50, 100);
    else level.EnemyHitDamage(type, 50, 100);
    level.IncreaseScore(7);
    // 7 is the base score passed in, so dividing the gain by it gives the multiplier: the third
    // ordinary head shot in a row adds 28, hence 4, and the third on a boss adds 42, hence 6.
    multipliers.push_back((level.currScore - before) / 7);
  }
  EXPECT_EQ(multipliers, GetParam().multipliers);
}

INSTANTIATE_TEST_SUITE_P(Runs, HeadShotRun,
                         ::testing::Values(RunCase{"ThreeHeadShots", "HHH", false, {2, 3, 4}},
                                           RunCase{"ABodyHitResetsTheRun", "HBH", false, {2, 1, 2}},
                                           RunCase{"TheRunRestartsASecondAfterTheThird", "HHHWH", false, {2, 3, 4, 2}},
                                           RunCase{"AFourthWithinTheSecondStaysAtFour", "HHHH", false, {2, 3, 4, 4}},
                                           RunCase{"ABossRun", "HHH", true, {2, 4, 6}}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(Scoring, TheSecondAndThirdHeadShotsShowTheirEffectsForASecond) {
  GameController& level = OpenLevel(7);
  level.EnemyHeadShotDamage(EnemyController::kTypeOrdinary, 10, 20);
  EXPECT_TRUE(IsShown(level.HeadShotEff));
  EXPECT_FALSE(IsShown(level.X2Effect));
  level.EnemyHeadShotDamage(EnemyController::kTypeOrdinary, 10, 20);
  EXPECT_TRUE(IsShown(level.X2Effect));
  level.EnemyHeadShotDamage(EnemyController::kTypeOrdinary, 10, 20);
  EXPECT_TRUE(IsShown(level.X3Effect));
  // One wait covers all the effects and the run counter. With the counter back at 0, the next head
  // shot starts again at double score.
  RunSeconds(1.05f);
  EXPECT_FALSE(IsShown(level.HeadShotEff));
  EXPECT_FALSE(IsShown(level.X2Effect));
  EXPECT_FALSE(IsShown(level.X3Effect));
  EXPECT_EQ(level.headShotNumber, 0);
}

TEST_F(Scoring, AHeadShotVolleyScoresTwiceTheLevelAndTheScoreTextFollowsASecondLater) {
  // Set before the level opens, so both the running score and its text start from 40.
  GameMaster::SetUserScore(40);
  GameController& level = StartAndReachFirstStop(5);
  WaitForEnemyAtPost();
  enemy().hp = 100;
  AimPlayerAt(enemy().transform().position() + Vector3(0, kHeadHeight, 0));
  TapAndStep();
  ASSERT_TRUE(RunUntil([&] { return level.currScore != 40; }, 60));
  // Level 5 doubled by a first head shot adds 10. The score itself changes now, while the text
  // below still shows 40 until the second has passed.
  EXPECT_EQ(level.currScore, 50);
  EXPECT_EQ(TextOf(level.txtIncreaseScoreEff), "+10");
  EXPECT_EQ(TextOf(level.txtUserScore), "40");
  RunSeconds(1);
  EXPECT_EQ(TextOf(level.txtUserScore), "50");
  EXPECT_FALSE(level.txtIncreaseScoreEff.Get()->gameObject().activeSelf());
}

struct CreditCase {
  int credit, type, coinsFlown;
};

class CoinCredit : public Scoring, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(CoinCredit, CreditsAtOnceAndTheCounterCatchesUpCoinByCoin) {
  GameController& level = OpenLevel(3);
  // Gives the arrival sound a known clip name, so that the audio device's record can be counted by
  // it below.
  level.hitCoin = "coin";
  const int before = GameMaster::UserCoin();
  level.ShowCoinMoveAnimtion(GetParam().credit, GetParam().type);
  EXPECT_EQ(GameMaster::UserCoin(), before + GetParam().credit);
  // Read before any frame runs: the full credit is already stored, but the counter still shows the
  // old amount.
  EXPECT_EQ(TextOf(level.txtUserCoin), std::to_string(before));

  // Coins appear and vanish on different frames, so no single frame need show them all. Slot and
  // generation together identify a coin even when a later one reuses the slot of a destroyed one.
  std::set<std::pair<std::uint32_t, std::uint32_t>> flown;
  ASSERT_TRUE(RunUntil([&] {
    for (MoveCoin* coin : engine.FindObjectsOfType<MoveCoin>()) flown.insert({coin->slot(), coin->generation()});
    // Before the first coin appears the list is empty too; without the check on flown the wait
    // could end at once.
    return !flown.empty() && engine.FindObjectsOfType<MoveCoin>().empty();
  }, 60 * 10)) << "the coins never all arrived";
  EXPECT_EQ(static_cast<int>(flown.size()), GetParam().coinsFlown);
  EXPECT_EQ(audio().PlayCount("coin"), GetParam().coinsFlown) << "one coin sound per arrival";
  // The counter ends on the exact credit even where the coins are worth less: 255 flies as 10
  // coins of 25, yet the text rises by 255.
  EXPECT_EQ(TextOf(level.txtUserCoin), std::to_string(before + GetParam().credit));
}

INSTANTIATE_TEST_SUITE_P(Credits, CoinCredit,
                         ::testing::Values(CreditCase{50, 1, 50}, CreditCase{255, 3, 10}, CreditCase{300, 3, 12},
                                           CreditCase{12000, 3, 60}, CreditCase{120, 4, 24}));

TEST_F(Scoring, ACreditOfNothingFliesNothing) {
  GameController& level = OpenLevel(3);
  const int before = GameMaster::UserCoin();
  level.ShowCoinMoveAnimtion(0, 3);
  // One frame gives a coin that is created late the chance to appear before the check.
  engine.Step(kFrame);
  EXPECT_EQ(GameMaster::UserCoin(), before);
  EXPECT_TRUE(engine.FindObjectsOfType<MoveCoin>().empty());
}

TEST_F(Scoring, ACoinEnemyDropsCoinsThatComeHomeToThePlayer) {
  GameController& level = StartAndReachFirstStop(5);
  WaitForEnemyAtPost();
  const int before = GameMaster::UserCoin();
  enemy().haveBonusCoin = true;
  enemy().HeadShotDamage(50);
  // Counted straight after the damage call, with no frame in between, so the hit itself must drop
  // the coins.
  ASSERT_EQ(CountLive("Coin"), 5) << "five coins of one";
  EXPECT_TRUE(IsShown(level.SplashEff));
  ASSERT_TRUE(RunUntil([&] { return CountLive("Coin") == 0; }, 60 * 6)) << "the coins never reached the player";
  EXPECT_EQ(GameMaster::UserCoin(), before + 5);
  EXPECT_FALSE(IsShown(level.SplashEff));
  RunSeconds(0.5f);
  EXPECT_EQ(TextOf(level.txtUserCoin), std::to_string(before + 5));
  EXPECT_EQ(CountOnCanvas("IncreaseCoinText"), 0) << "each +1 is gone 0.45 s after it showed";
}

TEST_F(Scoring, ACoinWaitsThreeQuartersOfASecondBeforeItHomes) {
  GameController& level = StartAndReachFirstStop(5);
  level.AddCoinBossWhenEnemyDie(1, RoadPointPosition(3), -kRoadDirection);
  RunSeconds(0.7f);
  GameObject* coin = nullptr;
  for (GameObject* root : engine.activeScene()->rootObjects()) {
    if (root->name() == "Coin") coin = root;
  }
  ASSERT_NE(coin, nullptr);
  EXPECT_FALSE(coin->GetComponent<CoinMove>()->isMove);
  // The waits add up to 0.7 s and then 0.8 s, which brackets the 0.75 s delay from both sides.
  RunSeconds(0.1f);
  EXPECT_TRUE(coin->GetComponent<CoinMove>()->isMove);
}

TEST_F(Scoring, TheBossDropsItsCoinsInARowAlongItsFacing) {
  GameController& level = StartAndReachFirstStop(5);
  level.AddCoinBossWhenEnemyDie(5, RoadPointPosition(3), -kRoadDirection);
  std::vector<float> along;
  for (GameObject* root : engine.activeScene()->rootObjects()) {
    if (root->name() != "Coin") continue;
    const Vector3 velocity = root->GetComponent<Rigidbody>()->velocity;
    // The dot product keeps only the part of the velocity along the facing given to the drop,
    // leaving the upward throw to the range check below.
    along.push_back(Vector3::Dot(velocity, -kRoadDirection));
    EXPECT_GE(velocity.y, 12);
    EXPECT_LE(velocity.y, 16);
  }
  ASSERT_EQ(along.size(), 5u);
  for (std::size_t coin = 0; coin < along.size(); ++coin) {
    // The row is centred on the middle coin, with along-facing speeds of -4, -2, 0, 2 and 4. The
    // comparison by index also requires the scene's root objects to list the coins in that order.
    EXPECT_NEAR(along[coin], 2.0f * (static_cast<float>(coin) - 2), 1e-4f) << "coin " << coin;
  }
}

TEST_F(Scoring, TheDamageTextRisesFromItsScreenPointAndGoesAfterASecond) {
  GameController& level = OpenLevel(3);
  level.ShowDamageEff(Vector2(225, 400), "-20");
  GameObject* text = nullptr;
  for (Transform* child : scene.canvas->transform().children()) {
    if (child->gameObject().name() == "DamageText") text = &child->gameObject();
  }
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->activeSelf());
  EXPECT_EQ(text->GetComponent<Text>()->text, "-20");
  const RectTransform& place = *text->GetComponent<RectTransform>();
  // A copy, because place refers to the live component, whose position goes on changing. Scaling
  // by 750 / 450 turns the pixel point (225, 400) into (375, 666.67).
  const Vector2 start = place.canvasPosition();
  EXPECT_NEAR(start.x, 375, 0.01f) << "the screen's centre in canvas units (450 x 800 pixels, 750 wide)";
  EXPECT_NEAR(start.y, 666.67f, 0.01f);
  RunSeconds(0.5f);
  EXPECT_GT(place.canvasPosition().y, start.y + 50);
  EXPECT_LT(text->GetComponent<Text>()->color.a, 1) << "fading";
  // The text is destroyed during the next wait, about 1.05 s after it appeared. From then on only
  // the handle may be asked; text and place must not be used.
  Handle<GameObject> handle(text);
  RunSeconds(0.55f);
  EXPECT_FALSE(handle);
}

// --- requirements --------------------------------------------------------------------------

TEST_F(Scoring, AHeadShotLevelIntroducesItsCountThenShowsTheCounter) {
  GameController& level = OpenLevel(6);
  level.OnClickStart();
  EXPECT_EQ(level.clearLevelMode, kHeadShotRequirement);
  EXPECT_EQ(level.requiredHeadShotTotal, 3);
  EXPECT_TRUE(IsShown(level.introHeadShot));
  EXPECT_EQ(TextOf(level.txtIntroHeadShot), "3");
  RunSeconds(1.8f);
  EXPECT_FALSE(IsShown(level.introHeadShot));
  EXPECT_TRUE(IsShown(level.requireHeadshotInfo));
  EXPECT_EQ(TextOf(level.txtRequiredHeadShotTotal), "3");
}

TEST_F(Scoring, TheHeadShotCounterCountsDownHalfASecondLateAndIsDoneASecondAfterTheLastHit) {
  GameController& level = OpenLevel(6);
  level.OnClickStart();
  RunSeconds(1.8f);
  // Lowered from 3 so that a single hit meets the requirement. The label is not refreshed by this
  // write, which is why it still reads 3 below.
  level.requiredHeadShotTotal = 1;
  level.EnemyHeadShotDamage(EnemyController::kTypeOrdinary, 10, 20);
  EXPECT_EQ(level.requiredHeadShotTotal, 0);
  EXPECT_EQ(TextOf(level.txtRequiredHeadShotTotal), "3") << "shown half a second later";
  RunSeconds(0.55f);
  EXPECT_EQ(TextOf(level.txtRequiredHeadShotTotal), "0");
  // The requirement is lifted by now, but its panel stays until about a second after the hit; the
  // second wait brings the total to 1.05 s.
  EXPECT_EQ(level.clearLevelMode, kNoRequirement);
  EXPECT_TRUE(IsShown(level.requireHeadshotInfo));
  RunSeconds(0.5f);
  EXPECT_FALSE(IsShown(level.requireHeadshotInfo));
}

TEST_F(Scoring, NoRequirementOnLevelTwoHundredUnlessTheScheduleSaysSo) {
  GameController& level = OpenLevel(200);
  level.CheckLevelRequireMode();
  EXPECT_EQ(level.clearLevelMode, kNoRequirement);
  // The default schedule names neither kind for level 200. Moving the time limit there and
  // checking again must replace the mode already found, with the default limit of 50 s.
  GameMaster::SetRequireTimeoutLevel(200);
  level.CheckLevelRequireMode();
  EXPECT_EQ(level.clearLevelMode, kTimeLimitRequirement);
  EXPECT_EQ(level.requireTimeCountdown, 50);
}

struct CountdownCase {
  int level, seconds;
  const char* firstShown;
};

class Countdown : public Scoring, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(Countdown, RunsOutAtZeroAndLosesTheLevel) {
  // Only level 230 depends on these two values. Level 9 lies below 200 and takes its 25 s from the
  // tables, so its case has to name the same number.
  GameMaster::SetRequireTimeoutLevel(GetParam().level);
  GameMaster::SetRequireTimeoutLevelValue(GetParam().seconds);
  GameController& level = OpenLevel(GetParam().level);
  level.OnClickStart();
  EXPECT_EQ(TextOf(level.txtRequireTimeCountdown), GetParam().firstShown);
  EXPECT_TRUE(IsShown(level.introTimeLimit));
  RunSeconds(1.8f);
  EXPECT_TRUE(IsShown(level.requireTimeCountdownInfo));
  // For 25 s this brings the clock to 24.4 s, where 00:01 still shows. The next 0.2 s reaches 24.6
  // s, by which time the text is at zero and the level lost, so the last change comes before the
  // full 25 s.
  RunSeconds(static_cast<float>(GetParam().seconds) - 1.8f - 0.6f);
  EXPECT_EQ(TextOf(level.txtRequireTimeCountdown), "00:01");
  EXPECT_EQ(level.gameState, GameController::kGameRunning);
  RunSeconds(0.2f);
  EXPECT_EQ(TextOf(level.txtRequireTimeCountdown), "00:00");
  EXPECT_EQ(level.gameState, GameController::kGameOver);
  EXPECT_EQ(level.playerState, GameController::kPlayerLost);
  EXPECT_TRUE(IsShown(level.timeoutEffect));
  EXPECT_FALSE(level.TapWouldFire());
  // Long enough for the timeout effect to end; the checks after it make sure that the lost state
  // and the zero on the clock stay as they are.
  RunSeconds(1.55f);
  EXPECT_FALSE(IsShown(level.timeoutEffect));
  EXPECT_EQ(GameMaster::UserScore(), 0) << "the game over ends the run's score";
  EXPECT_EQ(level.gameState, GameController::kGameOver);
  EXPECT_EQ(TextOf(level.txtRequireTimeCountdown), "00:00") << "never below zero";
}

INSTANTIATE_TEST_SUITE_P(Limits, Countdown,
                         ::testing::Values(CountdownCase{9, 25, "00:25"}, CountdownCase{230, 65, "01:05"}));

TEST_F(Scoring, TheScheduleMovesOnAtTheClearThatPassesItsLevel) {
  GameController& level = OpenLevel(202);
  level.AdvanceRequireSchedule(202);
  EXPECT_EQ(GameMaster::RequireHeadshotLevel(), 202) << "level 202 is yet to be played";
  level.AdvanceRequireSchedule(203);
  // The new level is 202 plus 4 to 7, so 206 to 209.
  EXPECT_GE(GameMaster::RequireHeadshotLevel(), 206);
  EXPECT_LE(GameMaster::RequireHeadshotLevel(), 209);
  EXPECT_GE(GameMaster::RequireHeadshotLevelValue(), 10);
  EXPECT_LE(GameMaster::RequireHeadshotLevelValue(), 12);
  EXPECT_EQ(GameMaster::RequireTimeoutLevel(), 205);
  // Opening 206 passes the time limit at 205 but not the head shot entry, which is now at 206 or
  // later. The time limit therefore moves this time, to 209 to 212.
  level.AdvanceRequireSchedule(206);
  EXPECT_GE(GameMaster::RequireTimeoutLevel(), 209);
  EXPECT_LE(GameMaster::RequireTimeoutLevel(), 212);
  EXPECT_GE(GameMaster::RequireTimeoutLevelValue(), 45);
  EXPECT_LE(GameMaster::RequireTimeoutLevelValue(), 50);
}

}  // namespace
}  // namespace tarvolo::testing
