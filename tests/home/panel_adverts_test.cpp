// The reward panels' own advert buttons, pressed on the panels the home screen builds: each
// pays its place's reward only when the video is watched to its end.
#include <gtest/gtest.h>

#include "home/boss_reward_spin.h"
#include "home/slot_machine_controller.h"
#include "home_fixture.h"

namespace tarvolo::testing {
namespace {

constexpr std::string_view kWheel = "BossRewardSpin";
constexpr std::string_view kSpinner = "BossRewardSpin/SpinerPanel/";
constexpr std::string_view kPrize = "BossRewardSpin/RewardItemPanel/";

std::string Path(std::string_view folder, std::string_view name) { return std::string(folder) + std::string(name); }

class PanelAdverts : public HomeScene {
 protected:
  BossRewardSpin& Wheel() { return *Ui(kWheel)->GetComponent<BossRewardSpin>(); }

  /// Opens the wheel as the claim of a completed wanted list does, and spins it to rest.
  void SpinTheWheel() {
    OpenHome();
    ASSERT_EQ(level()->panelBossReward.Get(), Ui(kWheel)) << "the level opens the home screen's wheel";
    level()->panelBossReward.Get()->SetActive(true);
    engine.RunFrames(1);
    Tap(Path(kSpinner, "btnStartSpin"));
    for (int frame = 0; frame < 60 * 20 && !Shown(Path(kSpinner, "btnWatchAds")); ++frame) engine.RunFrames(1);
    ASSERT_TRUE(Shown(Path(kSpinner, "btnWatchAds"))) << "the first spin offers another by advert";
  }
};

TEST_F(PanelAdverts, TheWheelSpinsAgainOnlyAfterTheWholeVideo) {
  SpinTheWheel();
  Tap(Path(kSpinner, "btnWatchAds"));
  services.rewardedAds->CloseEarly();
  EXPECT_FALSE(Shown(Path(kSpinner, "btnStartSpin")));
  EXPECT_EQ(Wheel().roundSpin, 0);

  Tap(Path(kSpinner, "btnWatchAds"));
  services.rewardedAds->WatchToEnd();
  EXPECT_TRUE(Shown(Path(kSpinner, "btnStartSpin")));
  EXPECT_FALSE(Shown(Path(kSpinner, "btnWatchAds")));
  EXPECT_EQ(Wheel().roundSpin, 1);
}

TEST_F(PanelAdverts, TheWheelsCoinPrizeIsDoubledByAWatchedVideo) {
  SpinTheWheel();
  Wheel().rewardType = kBossReward25;
  Tap(Path(kSpinner, "btnClose1"));
  for (int frame = 0; frame < 60 * 5 && !Shown(Path(kPrize, "btnWatchAdsX2")); ++frame) engine.RunFrames(1);
  const int coins = GameMaster::UserCoin();
  Tap(Path(kPrize, "btnWatchAdsX2"));
  services.rewardedAds->CloseEarly();
  EXPECT_EQ(GameMaster::UserCoin(), coins);
  EXPECT_TRUE(Shown(Path(kPrize, "btnWatchAdsX2")));

  Tap(Path(kPrize, "btnWatchAdsX2"));
  services.rewardedAds->WatchToEnd();
  // The 25 won were credited when the wheel showed them; the video adds 25 more.
  EXPECT_EQ(GameMaster::UserCoin(), coins + 25);
  EXPECT_TRUE(HasEvent("Coin_by_ads_in_boss_reward"));
}

TEST_F(PanelAdverts, TheSlotMachineSpinsForAWatchedVideo) {
  OpenHome();
  GameMaster::SetNumberSlotSpin(3);
  Tap("PanelMain/HomeButtons/btnLuckySlot");
  ASSERT_TRUE(Shown("PanelSlotMachine/Card/btnStartAds"));
  auto& machine = *Ui("PanelSlotMachine")->GetComponent<SlotMachineController>();
  Tap("PanelSlotMachine/Card/btnStartAds");
  services.rewardedAds->CloseEarly();
  EXPECT_FALSE(machine.isSpin);

  Tap("PanelSlotMachine/Card/btnStartAds");
  services.rewardedAds->WatchToEnd();
  EXPECT_TRUE(machine.isSpin);
  EXPECT_TRUE(HasEvent("Coin_by_ads_in_slot"));
}

}  // namespace
}  // namespace tarvolo::testing
