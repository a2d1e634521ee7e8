// The seven-day reward calendar: what each day pays, what the panel shows of past days, the
// streak starting over after day 7, the doubling advert, and the next level after the panel
// in the level.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_device.h"
#include "engine/ui/image.h"
#include "home/item_cells.h"
#include "home/reward_controller.h"
#include "home_fixture.h"

namespace tarvolo::testing {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr std::string_view kPanel = "DailyReward/PanelDailyReward";
constexpr std::string_view kCard = "DailyReward/PanelDailyReward/Card/";

// Drives the calendar by setting GameMaster's stored days and streak and then opening the home
// screen, which pays the day's reward as it opens. Tests that measure that payment must read the
// coins before opening.
class DailyReward : public HomeScene {
 protected:
  /// Opens the home screen on the day after the last check with the streak at `day` - 1.
  void OpenOnStreakDay(int day) {
    // The last check has to lie a day back for the calendar to open. The streak stores the last
    // day paid, so day 3 is set up as 2.
    GameMaster::SetLastDayCheckReward(GameMaster::Today() - kSecondsPerDay);
    GameMaster::SetNumberDayComeback(day - 1);
    GameMaster::SetLastDayCheckDailyReward(GameMaster::Today());  // no daily coin bonus in the counts
    OpenHome();
  }
  // Looked up on every call, because reopening the home scene replaces the panel.
  RewardController& panel() const { return *Ui(kPanel)->GetComponent<RewardController>(); }
  // The cast drops part frames and the extra frame makes sure the delay has passed: 0.5 seconds
  // runs 31 frames.
  void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * kFramesPerSecond) + 1); }
  bool CardShown(std::string_view path) const { return Shown(std::string(kCard) + std::string(path)); }
  // Works for hidden cells too, since Ui finds objects whether or not they are active.
  std::string Sprite(std::string_view path) const {
    return Ui(std::string(kCard) + std::string(path))->GetComponent<Image>()->sprite;
  }
};

TEST_F(DailyReward, AnItemStoredWithStateZeroIsGivenByTheDayThatNamesIt) {
  struct Case {
    int day;
    int itemType;
    int id;  // the first item of the day's list
  };
  for (const Case& c : {Case{3, kItemTypeGun, 28}, Case{4, kItemTypeOutfit, 4}, Case{6, kItemTypeOutfit, 5}}) {
    SCOPED_TRACE(c.day);
    GameMaster::ResetDailyRewardEarned();
    IdMap& owned = c.itemType == kItemTypeGun ? GameMaster::ListUserItemGunShop() : GameMaster::ListUserItemCharacterShop();
    // The id is present but its state 0 does not count as owned, so a mere test for the key would
    // wrongly skip the item.
    owned.Set(c.id, 0);
    GameMaster::SaveListUserItemGunShop();
    GameMaster::SaveListUserItemCharacterShop();
    OpenOnStreakDay(c.day);
    ASSERT_EQ(home()->startPopup(), 1);
    EXPECT_EQ(c.itemType == kItemTypeGun ? panel().rewardGunId : panel().rewardCharId, c.id);
    // The list starts at index 0 for day 1, so day 3 is read at index 2.
    EXPECT_EQ(GameMaster::ListDailyRewardEarned()[static_cast<std::size_t>(c.day - 1)], c.id);
    // The reference still points at the profile's own map, so it shows what the opening wrote.
    EXPECT_EQ(owned.Get(c.id), 1) << "given, not only announced";
  }
}

TEST_F(DailyReward, DayThreePaysTheFirstUnownedGunOrCoinsWhenAllAreOwned) {
  struct Case {
    std::vector<int> owned;
    int gun;
    int coins;
  };
  // Owning 28 and 19 makes 26 the first gun left. With all six owned the day pays 250 coins
  // instead. Guns from the first case stay owned in the second, whose list contains them anyway.
  for (const Case& c : {Case{{28, 19}, 26, 0}, Case{{28, 19, 26, 11, 3, 21}, 0, 250}}) {
    GameMaster::ResetDailyRewardEarned();
    for (int gun : c.owned) GameMaster::AppendItemGunShop(gun);
    const int coinsBefore = GameMaster::UserCoin();
    OpenOnStreakDay(3);
    ASSERT_EQ(home()->startPopup(), 1);
    EXPECT_EQ(panel().rewardGunId, c.gun);
    // One slot holds either kind of reward: the gun's id, or the number of coins when no gun was
    // left.
    EXPECT_EQ(GameMaster::ListDailyRewardEarned()[2], c.gun > 0 ? c.gun : c.coins);
    EXPECT_EQ(CardShown("Day3/Reward3Day/iconReward3"), c.gun > 0);
    EXPECT_EQ(CardShown("Day3/Reward3Day/coinValReward3"), c.gun == 0);
    if (c.gun > 0) {
      EXPECT_TRUE(GameMaster::CheckGunHave(c.gun));
      // The gun is owned but not in hand. Equipping is left to the confirmation panel that opens
      // at the close.
      EXPECT_FALSE(GameMaster::CheckGunEquip(c.gun));
      EXPECT_EQ(Sprite("Day3/Reward3Day/iconReward3"), GunIconPath(c.gun));
      EXPECT_TRUE(HasEvent("Daily_reward_gun_26"));
    }

    // An item day offers no doubling; a coin day does. Its coins are the player's as soon as
    // the day pays them, so a game that ends with the panel up keeps them; closing adds none.
    RunSeconds(RewardController::kCloseButtonDelay);
    EXPECT_EQ(CardShown("btnClose"), c.gun > 0);
    EXPECT_EQ(CardShown("btnWatchAds"), c.gun == 0);
    const int coinsAtOpen = GameMaster::UserCoin();
    EXPECT_EQ(coinsAtOpen - coinsBefore, c.coins);
    // The plain close button belongs to item days. Coin days, which offer the advert, are closed
    // with the other one.
    Tap(std::string(kCard) + (c.gun > 0 ? "btnClose" : "btnCloseNoAds"));
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(GameMaster::UserCoin(), coinsAtOpen);
    EXPECT_EQ(Shown("HomePopups/PanelConfirmEquipGun"), c.gun > 0);
    EXPECT_GE(GameMaster::UserCoin(), coinsBefore);
  }
}

TEST_F(DailyReward, DayFiveShowsWhatDaysThreeAndFourRecordedAndMarksThePastDays) {
  // Day 3 takes a gun id and day 4 an outfit id. Neither is the first of its day's list, so the
  // icons can only come from the record.
  GameMaster::AddToListDailyRewardEarned(3, 11);
  GameMaster::AddToListDailyRewardEarned(4, 7);
  OpenOnStreakDay(5);
  EXPECT_EQ(Sprite("Day3/Reward3Day/iconReward3"), GunIconPath(11));
  EXPECT_EQ(Sprite("Day4/Reward4Day/iconReward4"), CharIconPath(7));
  // Day 6 has nothing recorded yet: it shows the first unowned outfit of its list.
  EXPECT_EQ(Sprite("Day6/Reward6Day/iconReward6"), CharIconPath(5));
  for (int day = 1; day <= 4; ++day) {
    const std::string cell = "Day" + std::to_string(day) + "/";
    EXPECT_TRUE(CardShown(cell + "check" + std::to_string(day))) << day;
    // The reward part of a past day is hidden behind its check mark, although its sprite is still
    // set, as read above.
    EXPECT_FALSE(CardShown(cell + "Reward" + std::to_string(day) + "Day")) << day;
  }
  // Today's check mark appears only after the effect delay, together with the sound.
  EXPECT_FALSE(CardShown("Day5/check5"));
  RunSeconds(RewardController::kEffectDelay);
  EXPECT_TRUE(CardShown("Day5/check5"));
  EXPECT_EQ(AudioSystem::Of(engine).headless()->PlayCount("reward"), 1);
}

TEST_F(DailyReward, DaySevenPaysItsCoinsAndTheNextDayIsDayOneAgain) {
  // Puts something in the record, so that finding it empty after day 7 proves it was cleared.
  GameMaster::AddToListDailyRewardEarned(1, 50);
  const int coinsBefore = GameMaster::UserCoin();
  OpenOnStreakDay(7);
  EXPECT_EQ(panel().rewardCoin, 450);
  // The streak is back at 0 as soon as day 7 is paid, before the panel closes.
  EXPECT_EQ(GameMaster::NumberDayComeback(), 0);
  EXPECT_EQ(GameMaster::ListDailyRewardEarned(), DailyRewards{});
  RunSeconds(RewardController::kCloseButtonDelay);
  EXPECT_EQ(GameMaster::UserCoin() - coinsBefore, 450) << "paid with the day";
  Tap(std::string(kCard) + "btnCloseNoAds");
  EXPECT_EQ(GameMaster::UserCoin() - coinsBefore, 450) << "and not again at the close";

  // Moves only the clock and opens the home screen directly. OpenOnStreakDay would overwrite the
  // streak that this step has to find.
  NextDay();
  OpenHome();
  EXPECT_EQ(panel().dayComeback, 1);
  EXPECT_EQ(panel().rewardCoin, 50);
}

TEST_F(DailyReward, TheDoublingAdvertPaysTwiceTheDayTwoCoinsOnlyWhenWatchedToTheEnd) {
  OpenOnStreakDay(2);
  RunSeconds(RewardController::kCloseButtonDelay);
  // Taken after the day has paid its 100, so only what the advert adds is counted.
  const int coins = GameMaster::UserCoin();
  Tap(std::string(kCard) + "btnWatchAds");
  services.rewardedAds->CloseEarly();
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_TRUE(CardShown("btnWatchAds"));
  EXPECT_EQ(GameMaster::UserCoin(), coins);

  Tap(std::string(kCard) + "btnWatchAds");
  services.rewardedAds->WatchToEnd();
  EXPECT_FALSE(Shown(kPanel));
  // The day's 100 were credited when it paid them; the advert adds the other 100.
  EXPECT_EQ(GameMaster::UserCoin() - coins, 100);
  EXPECT_TRUE(HasEvent("Coin_by_ads_in_daily"));
}

TEST_F(DailyReward, InTheLevelTheNextLevelStartsFourSecondsAfterCoinsAndAtOnceAfterAnItem) {
  struct Case {
    int day;
    std::string_view closeButton;
    float secondsToNextLevel;
  };
  for (const Case& c : {Case{2, "btnCloseNoAds", RewardController::kNextLevelDelay}, Case{3, "btnClose", 0}}) {
    OpenHome();
    // The day and the in-level flag are filled in before the panel is activated.
    panel().FillData(c.day, true);
    Ui(kPanel)->SetActive(true);
    EXPECT_TRUE(panel().isIngame);
    RunSeconds(RewardController::kCloseButtonDelay);
    // The handle yields nothing once the controller is destroyed, which shows that the scene was
    // replaced.
    const Handle<HomeController> before(home());
    Tap(std::string(kCard) + std::string(c.closeButton));
    if (c.secondsToNextLevel > 0) {
      // Stops a little short of the delay, with the controller still alive, then goes just past
      // it: about 3.8 and 4.1 seconds for a delay of 4. An item day skips this, as Tap's own two
      // frames are enough.
      RunSeconds(c.secondsToNextLevel - 0.2f);
      EXPECT_TRUE(before.Get()) << c.day;
      RunSeconds(0.3f);
    }
    EXPECT_FALSE(before.Get()) << c.day;
    EXPECT_TRUE(GameMaster::IsNextPlay());
    // The flag outlives the scene, so it is cleared or the next case would pass on the old value.
    GameMaster::SetIsNextPlay(false);
  }
}

}  // namespace
}  // namespace tarvolo::testing
