/*
 * Checks the boss phase of a level and the wanted list of bosses. ReachTheBoss plays to the first
 * stop, skips to the last ordinary enemy and kills it, and that death creates the boss; the tests
 * then step time and look at its entry, health, shield, bar and death. Times are tested by
 * sampling shortly before and shortly after the expected moment. Profile values such as the appear
 * type have to be set before the kill, since the boss is built during it. The wanted list tests
 * open a level and need no fight.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/boss_info.h"
#include "level/def_controller.h"
#include "level/level_probe.h"
#include "level/scoring_tables.h"
#include "level/smooth_camera_follow.h"
#include "level_fixture.h"
#include "profile/signed_prefs.h"

namespace tarvolo::testing {
namespace {

// The fixture's road indexes and boss() are meaningful after ReachTheBoss has returned. Until then
// scriptEnemy has not been replaced by the boss.
class Boss : public LevelTest {
 protected:
  /// Opens `level`, brings the character to its first stop and kills the last ordinary
  /// enemy there (with a head shot unless told otherwise): the boss phase begins.
  GameController& ReachTheBoss(int level, bool headShot = true) {
    GameController& controller = StartAndReachFirstStop(level);
    WaitForEnemyAtPost();
    // Jumps to the last ordinary enemy, so that a single death is enough to bring the boss.
    controller.currEnemyIndex = controller.numberEnemy - 1;
    // Worked out before the kill, because the kill itself moves currPointIndex on to the boss
    // stop. From index 1, for example, the boss stop is 5 and the first post 7.
    bossStop = controller.currPointIndex + 4;
    firstPost = bossStop + 2;
    // Without this the dying enemy could leave coins of its own and upset the count of the boss's
    // coins.
    enemy().haveBonusCoin = false;
    // Either hit kills, but only the head shot counts towards a level's head shot requirement. A
    // body shot is how a test misses that requirement.
    if (headShot) enemy().HeadShotDamage(100);
    else enemy().HitDamage(100);
    return controller;
  }
  EnemyController& boss() { return *controller().scriptEnemy.Get(); }
  // An empty handle counts as not shown. Only the object's own active flag is read, so a hidden
  // parent goes unnoticed.
  static bool IsShown(const Handle<GameObject>& object) { return object.Get() && object.Get()->activeSelf(); }
  static bool IsShown(const Handle<Image>& image) { return image.Get() && image.Get()->gameObject().activeSelf(); }

  /// Road indexes of the stop the player fights the boss from and of the first post beyond.
  int bossStop = 0;
  int firstPost = 0;
};

// Two clocks start at the kill: the player walks after 1.5 s and the camera returns to him after
// 3.5 s. The samples at 1.45 and 1.55 s, then at 3.45 and 3.55 s, enclose each moment within a
// tenth of a second.
TEST_F(Boss, TheCameraWatchesTheArrivalWhileThePlayerWaitsBeforeWalking) {
  GameController& level = ReachTheBoss(1);
  EXPECT_EQ(level.numberBossAttack, 0);
  EXPECT_EQ(level.currPointIndex, bossStop);
  EXPECT_EQ(scene.follower->target.Get(), level.tmpPosCameraFocus.Get());
  EXPECT_EQ(level.tmpPosCameraFocus.Get()->transform().position(), RoadPointPosition(bossStop));
  const Vector3 waiting = player().transform().position();
  RunSeconds(1.45f);
  EXPECT_EQ(player().transform().position(), waiting) << "the player waits 1.5 s";
  RunSeconds(0.1f);
  EXPECT_NE(player().transform().position(), waiting);
  RunSeconds(1.9f);
  EXPECT_EQ(scene.follower->target.Get(), level.tmpPosCameraFocus.Get());
  RunSeconds(0.1f);
  EXPECT_EQ(scene.follower->target.Get(), level.mainPlayer.Get()) << "back on the player after 3.5 s";
}

// One way for the boss to come in. A startsAfter of 0 means the expected state is reached within
// the kill itself; the empty carrier name of type 3 is not compared, as that boss has no parent.
struct EntryCase {
  int type;
  const char* carrier;
  float startsAfter;
  int expectedEnemyState;
};

class BossEntryType : public Boss, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(BossEntryType, TakesItsLegAndStartsOnTime) {
  // Set before the kill, which is when the boss and its carrier are made.
  GameMaster::SetBossAppearType(GetParam().type);
  GameController& level = ReachTheBoss(5);
  EnemyController& entering = boss();
  ASSERT_EQ(entering.enemyType, EnemyController::kTypeBoss);
  const Leg& leg = level.EnemyListPointsToAttack;
  if (GetParam().type == 3) {
    // On foot the boss covers a longer leg. With the first post at 7 the second is 11, and the leg
    // runs 12, 11, 10, 9, 8, 7: six points, walked from the highest index down.
    const int secondPost = firstPost + 4;
    ASSERT_EQ(leg.size(), 6u) << "from beyond the second post back to the first";
    EXPECT_EQ(leg.front().position(), RoadPointPosition(secondPost + 1));
    EXPECT_EQ(leg[1].position(), RoadPointPosition(secondPost));
    EXPECT_EQ(leg.back().position(), RoadPointPosition(firstPost));
    EXPECT_EQ(entering.transform().parent(), nullptr) << "no carrier";
  } else {
    // A carried boss gets two points, the one beyond the post and the post itself, for example 8
    // and then 7.
    ASSERT_EQ(leg.size(), 2u);
    EXPECT_EQ(leg[0].position(), RoadPointPosition(firstPost + 1));
    EXPECT_EQ(leg[1].position(), RoadPointPosition(firstPost));
    ASSERT_NE(entering.transform().parent(), nullptr);
    EXPECT_EQ(entering.transform().parent()->gameObject().name(), GetParam().carrier);
    EXPECT_TRUE(entering.transform().parent()->gameObject().activeSelf()) << "the carrier shows";
  }
  // Whatever the leg's length, the enemy index ends one past the first post, the same value as
  // after an ordinary move to a post.
  EXPECT_EQ(level.enemyCurrPointIndex, firstPost + 1);
  if (GetParam().startsAfter > 0) {
    // Stops 0.05 s short of the delay and then steps 0.05 s past it, so a start that is too early
    // fails as well as one that is too late.
    RunSeconds(GetParam().startsAfter - 0.05f);
    EXPECT_EQ(entering.enemyState, 0) << "not started yet";
    RunSeconds(0.1f);
  }
  EXPECT_EQ(entering.enemyState, GetParam().expectedEnemyState);
  ASSERT_TRUE(RunUntil([&] { return level.enemyState == GameController::kEnemyWaiting; }));
  EXPECT_EQ(entering.transform().position(), RoadPointPosition(firstPost));
}

// Types 2, 4 and 5 differ in the carrier they hang from, not in delay or state. Type 1 waits
// longer and rolls, and type 3 starts at once.
INSTANTIATE_TEST_SUITE_P(Types, BossEntryType,
                         ::testing::Values(EntryCase{1, "BossRoller", 0.75f, EnemyController::kRollingIn},
                                           EntryCase{2, "BossFlyer", 0.5f, EnemyController::kFlyingIn},
                                           EntryCase{3, "", 0, EnemyController::kRunning},
                                           EntryCase{4, "BossFlyer2", 0.5f, EnemyController::kFlyingIn},
                                           EntryCase{5, "BossFlyer3", 0.5f, EnemyController::kFlyingIn}),
                         [](const ::testing::TestParamInfo<EntryCase>& info) {
                           // The suffix becomes part of the test's name, where GoogleTest accepts
                           // letters, digits and underscores.
                           return "Type" + std::to_string(info.param.type);
                         });

// The pair holds the level and the hit points expected there.
class BossHealth : public Boss, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BossHealth, GrowsWithTheLevelBeforeTheBosssFirstFrame) {
  GameController& level = ReachTheBoss(GetParam().first);
  // The health has to be right as soon as the kill returns, before the boss has had a frame. The
  // maximum is compared after one step.
  EXPECT_EQ(boss().hp, GetParam().second);
  engine.Step(kFrame);
  EXPECT_EQ(boss().hpMax, GetParam().second);
  EXPECT_EQ(boss().bonusCoinValuel, level.numberEnemy + 2);
  EXPECT_TRUE(boss().haveBonusCoin);
}

INSTANTIATE_TEST_SUITE_P(Levels, BossHealth,
                         ::testing::Values(std::pair{1, 50}, std::pair{5, 100}, std::pair{10, 125}));

// One level is opened and the boss remade for each user level, which avoids playing up to the boss
// eight times. The second number is the one in the shield's name, and 0 stands for no shield.
TEST_F(Boss, ShieldsComeWithTheLevelHiddenUntilThePost) {
  const std::pair<int, int> cases[] = {{25, 0},  {30, 1},  {135, 2}, {140, 1},
                                       {300, 3}, {352, 1}, {360, 3}, {364, 2}};
  GameController& level = ReachTheBoss(50);
  for (auto [levelNumber, shield] : cases) {
    GameMaster::SetUserLevel(levelNumber);
    // Kept for its address alone, to show that AddBossToAttack made a new boss instead of changing
    // the old one.
    EnemyController* previous = level.scriptEnemy.Get();
    level.AddBossToAttack();
    EnemyController& made = boss();
    ASSERT_NE(&made, previous);
    EXPECT_EQ(made.haveShield, shield != 0) << "level " << levelNumber;
    if (shield == 0) continue;
    GameObject* guard = made.Shield.Get();
    ASSERT_NE(guard, nullptr) << "level " << levelNumber;
    EXPECT_EQ(guard->name(), "Shield" + std::to_string(shield)) << "level " << levelNumber;
    // The shield has to be the boss's child at zero offset, so that it moves along with it. It
    // stays inactive during the entry.
    EXPECT_EQ(guard->transform().parent(), &made.transform());
    EXPECT_EQ(guard->transform().localPosition(), Vector3::zero());
    EXPECT_FALSE(guard->activeSelf());
    EXPECT_NE(guard->GetComponent<DefController>(), nullptr);
  }
}

// Picks up where the test above ends: the same kind of hidden shield turns active once the boss
// stands waiting.
TEST_F(Boss, TheShieldShowsAtThePost) {
  GameController& level = ReachTheBoss(50);
  ASSERT_TRUE(RunUntil([&] { return level.enemyState == GameController::kEnemyWaiting; }));
  ASSERT_NE(boss().Shield.Get(), nullptr);
  EXPECT_TRUE(boss().Shield.Get()->activeSelf());
}

TEST_F(Boss, TheAnnouncementThenTheHealthBarWithTheName) {
  GameController& level = ReachTheBoss(1);
  EXPECT_TRUE(IsShown(level.BossAlert));
  EXPECT_FALSE(IsShown(level.bossHpBarBg));
  EXPECT_FALSE(IsShown(level.imgLevelBg));
  // The bar appears some time after the announcement and fills up gradually, so its fill is
  // checked 0.3 s after it is seen.
  RunSeconds(1.85f);
  EXPECT_TRUE(IsShown(level.bossHpBarBg));
  EXPECT_TRUE(IsShown(level.bossHpBarValue));
  EXPECT_EQ(level.txtBossName.Get()->text, "MOHAWK") << "level 1 fights boss 33";
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(level.bossHpBarValue.Get()->fillAmount(), 1);
}

// The drain speed is fixed by the gap at the moment of the hit: a gap of 0.5 gives 5 per second,
// so the bar needs 0.1 s. A drain that slowed down near its target would not be level at 0.5 after
// the next 0.2 s.
TEST_F(Boss, TheBarDrainsAtTheHitsPaceAndHidesJustAfterItIsEmpty) {
  GameController& level = ReachTheBoss(1);
  RunSeconds(2.2f);
  Image& bar = *level.bossHpBarValue.Get();
  // The last two arguments are the health left and the maximum, so 50 of 100 sends the bar to 0.5.
  // The controller is told directly and the boss itself is not hurt.
  level.EnemyHitDamage(EnemyController::kTypeBoss, 50, 100);
  engine.Step(kFrame);
  // The routine took its first step at the hit, and one more in the frame.
  EXPECT_NEAR(bar.fillAmount(), 1 - 2 * 10 * 0.5f * kFrame, 1e-3f) << "ten times the gap per second";
  RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.5f);
  EXPECT_TRUE(IsShown(level.bossHpBarBg)) << "half full stays";

  // The remaining half again takes about 0.1 s, so the bar is empty by 0.12 s. Hiding is due near
  // 0.4 s, and the samples at 0.32 and 0.47 s lie on either side of it.
  level.EnemyHeadShotDamage(EnemyController::kTypeBoss, 0, 100);
  RunSeconds(0.12f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0);
  RunSeconds(0.2f);
  EXPECT_TRUE(IsShown(level.BossAlert));
  EXPECT_TRUE(IsShown(level.bossHpBarBg));
  RunSeconds(0.15f);
  EXPECT_FALSE(IsShown(level.BossAlert)) << "0.3 s after the bar is empty";
  EXPECT_FALSE(IsShown(level.bossHpBarBg));
  EXPECT_FALSE(IsShown(level.bossHpBarValue));
}

TEST_F(Boss, AKilledBossSlowsTimeAndStopsTheRunAtTheGate) {
  GameController& level = ReachTheBoss(1);
  // Waits until the player could really fire, so the boss is at its post and can be hurt.
  ASSERT_TRUE(RunUntil([&] { return level.TapWouldFire(); }));
  boss().HeadShotDamage(1000);
  // The index stood at numberEnemy - 1 before the last ordinary enemy died. That death and the
  // boss's each add one.
  EXPECT_EQ(level.currEnemyIndex, level.numberEnemy + 1);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.1f);
  EXPECT_EQ(CountLive("Coin"), level.numberEnemy + 2) << "the boss's row of coins";
}

TEST_F(Boss, AMissedHeadShotRequirementBringsTheBossToShootThePlayerWithNoContinue) {
  // Level 6 asks for three head shots, and ending with a body shot leaves that unmet. The player
  // may then no longer fire at the boss.
  GameController& level = ReachTheBoss(6, false);
  EXPECT_EQ(level.requiredHeadShotTotal, 3);
  EXPECT_TRUE(player().NotFireToEnemy());
  EXPECT_FALSE(IsShown(level.BossAlert)) << "no announcement";
  ASSERT_NE(boss().transform().parent(), nullptr);
  EXPECT_EQ(boss().transform().parent()->gameObject().name(), "BossRoller");
  // In the usual entry the roller waits 0.75 s; here it is already rolling when the kill returns.
  EXPECT_EQ(boss().enemyState, EnemyController::kRollingIn) << "rolling in at once";
  RunSeconds(0.85f);
  EXPECT_TRUE(IsShown(level.requireHeadshotEffect));
  EXPECT_EQ(level.txtRequireHeadshotEffectNumber.Get()->text, "3");
  EXPECT_FALSE(IsShown(level.requireHeadshotInfo));

  ASSERT_TRUE(RunUntil([&] { return level.playerState == GameController::kPlayerLost; }));
  // The flag is set although no offer was made, which keeps the continue from coming up when the
  // player dies.
  EXPECT_TRUE(level.haveShowContinue);
  EXPECT_FALSE(level.TapWouldFire());
  EXPECT_EQ(boss().enemyState, EnemyController::kAiming);
  EXPECT_FALSE(IsShown(level.bossHpBarBg)) << "no health bar";
  RunSeconds(3);
  EXPECT_FALSE(IsShown(level.requireHeadshotEffect));

  // Its gun comes round to the player's chest and its bullet kills.
  Transform& gun = boss().enemyGun.Get()->transform();
  const Vector3 chest = player().transform().position() + Vector3(0, EnemyController::kChestHeight, 0);
  // Turns the gun straight at the chest, so the shot does not depend on how the aiming animation
  // swings it. The boss fires once the gun points closely enough at that height.
  gun.SetRotation(Quaternion::LookRotation(chest - gun.position()));
  ASSERT_TRUE(RunUntil([&] { return level.gameState != GameController::kGameRunning; }, 120));
  RunSeconds(1);
  const std::string reason = LevelProbe(engine).stopReason();
  // The run may end in game over or halt with a reason that names the absent continue; either
  // shows that no continue was offered.
  EXPECT_TRUE(level.gameState == GameController::kGameOver || reason.find("no continue") != std::string::npos)
      << reason;
}

// Written out instead of calling ReachTheBoss, because the requirement has to drop to 1 before the
// last kill. The one head shot then meets it, and the normal announcement follows.
TEST_F(Boss, AMetRequirementLetsTheBossComeAsUsual) {
  GameController& level = OpenLevel(6);
  level.OnClickStart();
  ASSERT_TRUE(RunUntil([&] { return level.playerState == GameController::kPlayerReadyToFire; }));
  WaitForEnemyAtPost();
  level.requiredHeadShotTotal = 1;
  level.currEnemyIndex = level.numberEnemy - 1;
  enemy().HeadShotDamage(100);
  EXPECT_FALSE(player().NotFireToEnemy());
  EXPECT_TRUE(IsShown(level.BossAlert));
}

// Level 9 is played against the clock. The arrival of the boss sets the mode back to no
// requirement, so the fight itself is not timed.
TEST_F(Boss, TheTimeLimitEndsWhenTheBossComes) {
  GameController& level = ReachTheBoss(9);
  EXPECT_EQ(level.clearLevelMode, kNoRequirement);
  EXPECT_FALSE(IsShown(level.requireTimeCountdownInfo));
}

// --- the wanted list -------------------------------------------------------------------------

TEST_F(Boss, TheWantedListFromHomeAtLevelTwelveShowsTheFirstBossBeaten) {
  GameController& level = OpenLevel(12);
  level.ShowBlackList();
  EXPECT_TRUE(IsShown(level.PanelBlackList));
  EXPECT_TRUE(level.btnCloseBackList.Get()->gameObject().activeSelf());
  EXPECT_FALSE(level.btnClaimRewardBackList.Get()->gameObject().activeSelf());
  ASSERT_EQ(level.blackListBossInfo.size(), 5u);
  // The expected order of the cells; each number becomes the end of a sprite name, so 34 gives
  // Boss_Icon_034.
  const int ids[] = {34, 58, 59, 35, 53};
  for (int cell = 0; cell < 5; ++cell) {
    const BossInfo& info = *level.blackListBossInfo[static_cast<std::size_t>(cell)].Get();
    EXPECT_TRUE(info.gameObject().activeSelf()) << "cell " << cell;
    EXPECT_EQ(info.imgBossIcon.Get()->sprite, "BossIcons/Boss_Icon_0" + std::to_string(ids[cell]));
    // Lock and Unlock have to be opposites in each cell. At level 12 the first cell alone counts
    // as beaten, which also gives it the fainter background, alpha 70 against 157.
    EXPECT_EQ(info.Unlock.Get()->activeSelf(), cell == 0) << "cell " << cell;
    EXPECT_EQ(info.Lock.Get()->activeSelf(), cell != 0) << "cell " << cell;
    EXPECT_EQ(info.GetComponent<Image>()->color, Color::FromBytes(0, 0, 0, cell == 0 ? 70 : 157));
  }
  EXPECT_EQ(level.blackListBossInfo[0].Get()->txtBossName.Get()->text, "PHARAON");
  EXPECT_EQ(level.blackListBossInfo[1].Get()->txtBossName.Get()->text, "CARTION");
  level.btnCloseBackList.Get()->Click();
  EXPECT_FALSE(IsShown(level.PanelBlackList));
}

// At level 2 the list has three bosses for five cells, so cells 3 and 4 are switched off. A boss
// the current level is still to fight remains locked.
TEST_F(Boss, AShortListLeavesTheLastCellsHidden) {
  GameController& level = OpenLevel(2);
  level.FillBlackList();
  for (int cell = 0; cell < 5; ++cell) {
    EXPECT_EQ(level.blackListBossInfo[static_cast<std::size_t>(cell)].Get()->gameObject().activeSelf(), cell < 3);
  }
  EXPECT_TRUE(level.blackListBossInfo[0].Get()->Unlock.Get()->activeSelf());
  EXPECT_FALSE(level.blackListBossInfo[1].Get()->Unlock.Get()->activeSelf()) << "level 2 fights the second";
}

TEST_F(Boss, TheCompletedListShowsEveryBossBeatenAndItsClaimOpensTheRewardWheel) {
  GameController& level = OpenLevel(15);
  // A plain inactive object takes the place of the reward wheel, so that its being switched on can
  // be seen.
  level.panelBossReward = engine.CreateObject("PanelBossReward");
  level.panelBossReward.Get()->SetActive(false);
  level.ShowBossReward();
  // In this mode the claim button replaces the close button, so the player leaves the list by way
  // of the reward.
  EXPECT_FALSE(level.btnCloseBackList.Get()->gameObject().activeSelf());
  EXPECT_TRUE(level.btnClaimRewardBackList.Get()->gameObject().activeSelf());
  for (const Handle<BossInfo>& cell : level.blackListBossInfo) EXPECT_TRUE(cell.Get()->Unlock.Get()->activeSelf());
  level.btnClaimRewardBackList.Get()->Click();
  EXPECT_FALSE(IsShown(level.PanelBlackList));
  EXPECT_TRUE(IsShown(level.panelBossReward));
}

}  // namespace
}  // namespace tarvolo::testing
