// The comeback rewards of days 1, 4 and 7: when each is due, what it pays, and that each is
// given once.
#include <gtest/gtest.h>

#include <string>

#include "home/comeback_reward.h"
#include "home_fixture.h"
#include "profile/signed_prefs.h"

namespace tarvolo::testing {
namespace {

constexpr std::string_view kPanel = "ComebackReward/PanelComebackReward";

class Comeback : public HomeScene {
 protected:
  void SetUp() override {
    HomeScene::SetUp();
    // The daily reward would open first on a later day.
    GameMaster::SetLastDayCheckReward(GameMaster::Today() + 100 * kSecondsPerDay);
  }
  /// Opens the home screen as a fresh start of the app; true when the comeback reward opened.
  bool OpenApp() {
    GameMaster::SetIsBeginPlay(true);
    OpenHome();
    return Shown(kPanel);
  }
  ComebackReward& panel() const { return *Ui(kPanel)->GetComponent<ComebackReward>(); }
  void DueNow(const char* key) { SignedPrefs::SetString(key, std::to_string(GameMaster::CurrentTimeSeconds() - 60)); }
};

TEST_F(Comeback, TheFirstDayPaysFiftyCoinsOnceAndNotOnTheNextDay) {
  DueNow("push_1_day");
  ASSERT_TRUE(OpenApp());
  EXPECT_TRUE(Shown(std::string(kPanel) + "/Card/coinReward"));
  const int coins = GameMaster::UserCoin();
  Tap(std::string(kPanel) + "/Card/btnClose");
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_EQ(GameMaster::UserCoin() - coins, ComebackReward::kRewardCoins);
  EXPECT_EQ(GameMaster::ComebackRewardId(), 1);
  EXPECT_FALSE(OpenApp());

  // A day-1 reminder due only on the next day no longer counts.
  NextDay();
  DueNow("push_1_day");
  GameMaster::SetComebackRewardId(0);
  EXPECT_FALSE(OpenApp());
}

TEST_F(Comeback, DayFourOffersTheFirstUnownedGunOrFiftyCoins) {
  struct Case {
    std::vector<int> owned;
    int gun;
  };
  NextDay(4);
  for (const Case& c : {Case{{25, 23}, 2}, Case{{25, 23, 2, 16, 20, 18, 7}, 0}}) {
    for (int gun : c.owned) GameMaster::AppendItemGunShop(gun);
    GameMaster::SetComebackRewardId(0);
    DueNow("push_4_day");
    ASSERT_TRUE(OpenApp());
    EXPECT_EQ(panel().rewardGunId, c.gun);
    EXPECT_EQ(Shown(std::string(kPanel) + "/Card/gunReward"), c.gun > 0);
    EXPECT_EQ(Shown(std::string(kPanel) + "/Card/coinReward"), c.gun == 0);
    EXPECT_EQ(SignedPrefs::GetString("push_4_day", ""), "0");
    const int coins = GameMaster::UserCoin();
    Tap(std::string(kPanel) + "/Card/btnClose");
    if (c.gun > 0) {
      EXPECT_TRUE(GameMaster::CheckGunHave(c.gun));
      EXPECT_TRUE(Shown("HomePopups/PanelConfirmEquipGun"));
    } else {
      EXPECT_EQ(GameMaster::UserCoin() - coins, ComebackReward::kRewardCoins);
    }
  }
}

TEST_F(Comeback, DaySevenGivesAnOutfitAndNothingOpensAgainAfterIt) {
  NextDay(7);
  DueNow("push_4_day");
  DueNow("push_7_day");
  // Day 7's reward blocks day 4's even with both reminders due.
  GameMaster::SetComebackRewardId(4);
  ASSERT_TRUE(OpenApp());
  EXPECT_EQ(panel().rewwardType, ComebackReward::kTypeOutfit);
  EXPECT_EQ(panel().rewardCharId, 7);
  Tap(std::string(kPanel) + "/Card/btnClose");
  EXPECT_TRUE(GameMaster::CheckCharHave(7));
  EXPECT_EQ(GameMaster::ComebackRewardId(), 7);

  for (const char* key : {"push_1_day", "push_4_day", "push_7_day"}) DueNow(key);
  EXPECT_FALSE(OpenApp());
}

}  // namespace
}  // namespace tarvolo::testing
