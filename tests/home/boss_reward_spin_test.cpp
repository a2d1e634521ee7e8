/*
 * Checks the boss reward wheel at two levels: the free functions and BossWheel on their own, then
 * BossRewardSpin inside the home scene. A spin goes from a chosen result code to a stop angle,
 * through frame-by-frame turning to rest, and then to a payout and a delayed close. The first
 * tests use seeded random numbers, so their counts repeat from run to run. The scene tests drive
 * the component by frames and read the outcome from GameMaster.
 */
#include "home/boss_reward_spin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "home_fixture.h"

namespace tarvolo {
namespace {

// The wheel's angle in degrees with each result under the pointer, indexed by result code. Angles
// fall because the wheel turns in the negative direction.
constexpr std::array<float, 6> kSectorCentres = {0, -60, -120, -180, -240, -300};

TEST(BossRewardWheel, SecondSpinIsFixedBelowLevelEight) {
  Random random(1);
  struct Case {
    int level;
    int result;
  };
  for (const Case& c : {Case{1, kBossRewardGun}, Case{3, kBossRewardGun}, Case{4, kBossRewardGun},
                        Case{5, kBossRewardOutfit}, Case{6, kBossRewardOutfit}, Case{7, kBossRewardOutfit}}) {
    // Twenty draws per level would expose a result that was random where it has to be fixed.
    for (int spin = 0; spin < 20; ++spin) EXPECT_EQ(ChooseSecondSpinResult(random, c.level), c.result) << c.level;
  }
  std::array<int, 6> seen{};
  for (int spin = 0; spin < 2000; ++spin) ++seen[ChooseSecondSpinResult(random, 8)];
  // An even split would give about 333 of each, so 100 is a loose floor: it proves that every
  // result can occur, not that they are equally likely.
  for (int count : seen) EXPECT_GT(count, 100);
}

TEST(BossRewardWheel, ProfilesSecondSpinOnTheWheelLandsOnTheGun) {
  Random random(2);
  for (int spin = 0; spin < 50; ++spin) EXPECT_EQ(ChooseFirstSpinResult(random, 1), kBossRewardGun);
  std::array<int, 6> seen{};
  for (int spin = 0; spin < 2000; ++spin) ++seen[ChooseFirstSpinResult(random, 0)];
  // Over 2000 draws a 40% share has a standard deviation of about 0.011, so a tolerance of 0.04
  // leaves more than three of them on either side.
  EXPECT_NEAR(seen[kBossReward25] / 2000.0, 0.40, 0.04);
  EXPECT_GT(seen[kBossRewardOutfit], 0);
}

TEST(BossRewardWheel, EveryLandingIsWithin25DegreesOfItsSectorAfterFourTurns) {
  Random random(4);
  for (int result = 0; result < 6; ++result) {
    for (int spin = 0; spin < 60; ++spin) {
      BossWheel wheel;
      wheel.Start(BossWheelStopAngle(result, random));
      int frames = 0;
      while (!wheel.Advance(1.0f / 60).stopped && frames < 3600) ++frames;
      ASSERT_FALSE(wheel.isSpining);
      // Four full turns are 1440 degrees. Result 2 should therefore rest near -120 - 1440 = -1560,
      // anywhere from -1585 to -1535. Sectors are 60 degrees wide, so 25 from the centre stays 5
      // short of the border.
      const float fromCentre = wheel.rotateZ - (kSectorCentres[result] - 1440);
      EXPECT_LE(std::abs(fromCentre), 25) << result;
      // The speed keeps its negative sign when the wheel stops, so isSpining and not a zero speed
      // tells that it is at rest.
      EXPECT_LT(wheel.speed, 0);
    }
  }
}

TEST(BossRewardWheel, TicksAtMostEvery015Seconds) {
  Random random(6);
  BossWheel wheel;
  wheel.Start(BossWheelStopAngle(kBossReward75, random));
  int ticks = 0;
  int frames = 0;
  for (; wheel.isSpining; ++frames) ticks += wheel.Advance(1.0f / 60).tick;
  EXPECT_GT(ticks, 10);
  // A spin of 300 frames lasts 5 seconds, and 5 / 0.15 gives 33 whole intervals. The extra 1
  // allows for a tick before the first interval has passed.
  EXPECT_LE(ticks, static_cast<int>(frames / 60.0f / 0.15f) + 1);
}

TEST(BossRewardWheel, CoinsAndCloseDelays) {
  EXPECT_EQ(BossRewardCoins(kBossReward25, false), 25);
  EXPECT_EQ(BossRewardCoins(kBossReward75, false), 75);
  EXPECT_EQ(BossRewardCoins(kBossRewardGun, false), 100);
  EXPECT_EQ(BossRewardCoins(kBossRewardOutfit, true), 0);
  // The delay is looked up by the number of coins, not by the result code, and 50 and 75 share one
  // value.
  EXPECT_FLOAT_EQ(BossRewardCloseDelay(25), 2.5f);
  EXPECT_FLOAT_EQ(BossRewardCloseDelay(50), 3);
  EXPECT_FLOAT_EQ(BossRewardCloseDelay(75), 3);
  EXPECT_FLOAT_EQ(BossRewardCloseDelay(100), 3.5f);
}

class BossRewardScene : public testing::HomeScene {
 protected:
  BossRewardSpin& Wheel() {
    // The component is made on first use, so a test can open the home scene before the wheel
    // exists.
    if (!wheel_) wheel_ = engine.CreateObject("BossRewardUnderTest")->AddComponent<BossRewardSpin>();
    return *wheel_;
  }
  // Only forgets the pointer. Call it after reopening the home scene, so that the next Wheel()
  // makes a component there and does not return the old one.
  void ResetWheel() { wheel_ = nullptr; }
  void SpinToRest() {
    Wheel().OnClickStartSpin();
    // The limit of 3600 frames, a minute of game time, makes a wheel that doesn't stop fail the
    // check below instead of hanging the run.
    for (int frame = 0; frame < 3600 && Wheel().wheel.isSpining; ++frame) engine.RunFrames(1);
    ASSERT_FALSE(Wheel().wheel.isSpining);
  }

 private:
  BossRewardSpin* wheel_ = nullptr;
};

TEST_F(BossRewardScene, DoubledTwentyFiveCoinPrizeAddsFiftyAndClosesAfter25Seconds) {
  OpenHome();
  GameMaster::SetUserCoin(0);
  GameMaster::SetIsNextPlay(false);
  Wheel().rewardType = kBossReward25;
  Wheel().GetReward();
  ASSERT_EQ(Wheel().rewardCoin, 25);
  Wheel().CloseAfterWatchAds();
  EXPECT_EQ(GameMaster::UserCoin(), 50);
  // The close still waits 2.5 seconds, the delay for 25 coins, though 50 were paid. That is 150
  // frames: pending at 144 and done by 156. The delay for 50 coins would be 180.
  engine.RunFrames(144);
  EXPECT_TRUE(Wheel().IsInvoking("HandleAfterClose"));
  engine.RunFrames(12);
  EXPECT_TRUE(GameMaster::IsNextPlay());
}

TEST_F(BossRewardScene, HundredCoinPrizeClosesAfter35Seconds) {
  OpenHome();
  GameMaster::SetIsNextPlay(false);
  Wheel().rewardType = kBossReward100;
  Wheel().GetReward();
  Wheel().OnClickCloseSpin();
  // 3.5 seconds are 210 frames, so the call is still pending at 204 and has run by 216.
  engine.RunFrames(204);
  EXPECT_TRUE(Wheel().IsInvoking("HandleAfterClose"));
  engine.RunFrames(12);
  EXPECT_TRUE(GameMaster::IsNextPlay());
}

TEST_F(BossRewardScene, AdvertSpinPaysTheGunAtLevelThreeAndTheOutfitAtLevelSix) {
  for (int level : {3, 6}) {
    OpenHome();
    ResetWheel();
    GameMaster::SetUserLevel(level);
    GameMaster::SetNumberLuckySpinCount(4);
    SpinToRest();
    // Respin makes the next spin the advert one, whose result follows the level as in
    // ChooseSecondSpinResult: the gun at 3, the outfit at 6.
    Wheel().Respin();
    SpinToRest();
    const int expected = level == 3 ? kBossRewardGun : kBossRewardOutfit;
    EXPECT_EQ(Wheel().rewardType, expected);
    engine.RunFrames(100);
    if (level == 3) EXPECT_TRUE(GameMaster::CheckGunHave(Wheel().rewardGunId));
    else EXPECT_TRUE(GameMaster::CheckCharHave(Wheel().rewardCharId));
  }
}

// The panel's wheel art: the sector the wheel rests on is the one under the pointer.
TEST_F(BossRewardScene, TheGunSectorComesToRestUnderThePointer) {
  OpenHome();
  GameObject* panel = Ui("BossRewardSpin");
  ASSERT_NE(panel, nullptr);
  // A count of 1 is the case in which the first spin has to land on the gun, which makes the
  // resting sector predictable.
  GameMaster::SetNumberLuckySpinCount(1);
  panel->SetActive(true);
  auto* wheel = panel->GetComponent<BossRewardSpin>();
  wheel->OnClickStartSpin();
  for (int frame = 0; frame < 3600 && wheel->wheel.isSpining; ++frame) engine.RunFrames(1);
  ASSERT_EQ(wheel->rewardType, kBossRewardGun);
  const auto centre = [&](std::string_view path) {
    return Ui(path)->GetComponent<RectTransform>()->screenRect().center();
  };
  const Vector2 arrow = centre("BossRewardSpin/SpinerPanel/rectArrow");
  // Larger than any distance on the screen, so the first sector measured always replaces it.
  float nearest = 1e9f;
  std::string nearestName;
  for (int code = 0; code < 6; ++code) {
    const std::string path = "BossRewardSpin/SpinerPanel/rectSpiner/Sector" + std::to_string(code);
    const Vector2 at = centre(path);
    const float distance = std::hypot(at.x - arrow.x, at.y - arrow.y);
    if (distance < nearest) {
      nearest = distance;
      nearestName = path;
    }
  }
  EXPECT_EQ(nearestName, "BossRewardSpin/SpinerPanel/rectSpiner/Sector5");
}

}  // namespace
}  // namespace tarvolo
