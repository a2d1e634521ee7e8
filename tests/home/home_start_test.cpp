// The home screen's start: the daily coins, the daily-reward streak, the one automatic popup,
// and the settings' language buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "home_fixture.h"
#include "level/boss_tables.h"
#include "level/level_tables.h"

namespace tarvolo::testing {
namespace {

/// Stands in for the daily reward panel: records the days it is filled for.
class RecordingDailyReward : public Component {
  TARVOLO_COMPONENT(RecordingDailyReward)

 public:
  void FillData(int day, bool /*fromLevel*/) { days.push_back(day); }
  std::vector<int> days;
};

// The function-local static builds the table on the first call, and every instance then shares it;
// the name is bound to FillData, the method that records the days.
const MethodTable& RecordingDailyReward::Methods() {
  static const MethodTable table = MethodTable().Add("FillData", &RecordingDailyReward::FillData);
  return table;
}

class HomeStart : public HomeScene {
 protected:
  /// Opens the home screen with a stand-in daily reward panel; the days it showed this time.
  std::vector<int> OpenHomeWithDailyReward() {
    // Filled in by the callback below. A null here afterwards gives the same empty list as a panel
    // that was never filled.
    RecordingDailyReward* panel = nullptr;
    OpenHome([&](HomeController& controller) {
      GameObject* object = engine.CreateObject("PanelDailyReward");
      // Starts hidden, so a panel found active after the opening was shown by the home screen and
      // not by this setup.
      object->SetActive(false);
      panel = object->AddComponent<RecordingDailyReward>();
      controller.PanelDailyReward = object;
    });
    // Returned as a copy, so the list holds the days of this opening alone; each opening makes its
    // own panel.
    return panel ? panel->days : std::vector<int>{};
  }
};

TEST_F(HomeStart, AFirstLaunchShowsNoDailyRewardAndTheNextDayShowsDayOne) {
  EXPECT_TRUE(OpenHomeWithDailyReward().empty());
  // The first launch gives no reward but still records today as the last checked day, which is
  // what lets the next day count as day one of a streak.
  EXPECT_EQ(GameMaster::LastDayCheckReward(), GameMaster::Today());
  EXPECT_NE(home()->startPopup(), 1);

  NextDay();
  EXPECT_EQ(OpenHomeWithDailyReward(), std::vector<int>{1});
  // 1 is the start popup's value when the daily reward was chosen; the first launch above must end
  // with another value.
  EXPECT_EQ(home()->startPopup(), 1);
  EXPECT_TRUE(home()->PanelDailyReward.Get()->activeSelf());
  EXPECT_TRUE(level()->IsPauseGame());
}

TEST_F(HomeStart, ConsecutiveDaysCountUpAndASkippedDayStartsTheStreakAgain) {
  OpenHomeWithDailyReward();
  struct Case {
    int daysLater;
    std::vector<int> shown;
  };
  // Each entry moves the clock on from the previous opening. After the first launch three single
  // steps show days 1, 2 and 3; the step of two skips a day and shows nothing, yet that opening
  // starts a new streak, so the next single step shows day 1 again.
  const Case days[] = {{1, {1}}, {1, {2}}, {1, {3}}, {2, {}}, {1, {1}}};
  for (const Case& day : days) {
    NextDay(day.daysLater);
    EXPECT_EQ(OpenHomeWithDailyReward(), day.shown) << "open " << opened;
  }
}

TEST_F(HomeStart, TwoOpensOnOneDayPayTheDailyCoinsAndShowTheRewardOnce) {
  OpenHomeWithDailyReward();
  NextDay();
  // Read after the day changes but before the opening, so the difference is exactly what that
  // opening pays.
  const int coins = GameMaster::UserCoin();
  EXPECT_EQ(OpenHomeWithDailyReward(), std::vector<int>{1});
  EXPECT_EQ(GameMaster::UserCoin(), coins + HomeController::kDailyCoins);
  EXPECT_TRUE(OpenHomeWithDailyReward().empty());
  EXPECT_EQ(GameMaster::UserCoin(), coins + HomeController::kDailyCoins);
  EXPECT_EQ(level()->txtUserCoin.Get()->text, std::to_string(coins + HomeController::kDailyCoins));
}

TEST(FreeSlotSpin, OpensAfterAClearedLevelAtEightAndEveryMultipleOfSevenFromFourteen) {
  // 8 stands on its own, as it is no multiple of seven; from 14 on the multiples count.
  for (int level : {8, 14, 21, 28, 70}) EXPECT_TRUE(HomeController::OpensFreeSlotSpin(true, level)) << level;
  // 7 is a multiple of seven but lies below 14, so it opens nothing; 15 shows that one past a
  // multiple does not count.
  for (int level : {1, 7, 9, 10, 13, 15}) EXPECT_FALSE(HomeController::OpensFreeSlotSpin(true, level)) << level;
  // Level 14 would qualify, so only the missing clear can turn it down.
  EXPECT_FALSE(HomeController::OpensFreeSlotSpin(false, 14));
}

TEST(RateUs, IsDueOnlyBeforeARatingUpToFourTimesAndOnceTheCounterReachedTheThreshold) {
  struct Case {
    int clicked, shown, counter, threshold;
    bool due;
  };
  // Read as clicked, shown, counter, threshold. A counter equal to the threshold is enough (5 of
  // 5, and 0 of 0), while 4 of 5 is too early. Three earlier showings still allow a fourth, but
  // four block it even with the counter at 9, and so does a single click on rating.
  const Case cases[] = {{0, 0, 5, 5, true},  {0, 3, 9, 5, true},  {0, 4, 9, 5, false},
                        {1, 0, 9, 5, false}, {0, 0, 4, 5, false}, {0, 0, 0, 0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(HomeController::RateUsDue(c.clicked, c.shown, c.counter, c.threshold), c.due)
        << c.clicked << " " << c.shown << " " << c.counter << " " << c.threshold;
  }
}

TEST_F(HomeScene, TheRateUsPopupOpensAtMostFourTimesAndResetsItsCounter) {
  OpenHome();
  int shown = 0;
  // Six openings are two more than the limit of four, so a popup that ignored the limit would be
  // counted.
  for (int open = 0; open < 6; ++open) {
    // Raised to the threshold before each opening because showing the popup sets the counter back
    // to 0; without this only the limit could not be told from a counter that is too low.
    GameMaster::SetCheckForShowReview(GameMaster::GetTimeShowRateReview());
    OpenHome();
    if (Shown("HomePopups/PanelPopupRateApp")) {
      ++shown;
      EXPECT_EQ(GameMaster::CheckForShowReview(), 0);
      EXPECT_TRUE(level()->IsPauseGame());
      // Putting the rating off closes the popup and releases its pause but does not count as a
      // rating, so later rounds can show it again.
      Tap("HomePopups/PanelPopupRateApp/Card/btnLater");
      EXPECT_FALSE(level()->IsPauseGame());
    }
  }
  EXPECT_EQ(shown, 4);
  // The stored count follows showings, not openings: 4 after the six rounds.
  EXPECT_EQ(GameMaster::ShowReviewCounter(), 4);
}

TEST_F(HomeScene, RatingOpensTheStorePageOnceAndThePopupNeverComesBack) {
  std::vector<std::string> opened;
  auto saved = HomeController::urlOpener();
  // The opener is shared by the whole class, so the test swaps in a recorder and puts the saved
  // one back straight after the tap; the recorder refers to a local list and must not outlive it.
  HomeController::urlOpener() = [&](const std::string& url) { opened.push_back(url); };
  GameMaster::SetCheckForShowReview(GameMaster::GetTimeShowRateReview());
  OpenHome();
  ASSERT_TRUE(Shown("HomePopups/PanelPopupRateApp"));
  Tap("HomePopups/PanelPopupRateApp/Card/btnRate");
  HomeController::urlOpener() = saved;
  EXPECT_EQ(opened, std::vector<std::string>{ServicesOf(engine).settings.storePageUrl});
  // Makes the popup due by its counter once more, so that only the rating can be what keeps it
  // closed.
  GameMaster::SetCheckForShowReview(GameMaster::GetTimeShowRateReview());
  OpenHome();
  EXPECT_FALSE(Shown("HomePopups/PanelPopupRateApp"));
}

class Settings : public HomeScene {
 protected:
  /// Whether the settings show exactly the language button `chosen` (0 English, 1 German,
  /// 2 French, 3 Italian) in its chosen look and every other one in its normal look.
  ::testing::AssertionResult ShowsChosenLanguage(int chosen) const {
    const std::string card = "HomePopups/PanelSetting/Card/";
    for (int index = 0; index < 4; ++index) {
      const std::string number = std::to_string(index);
      const bool active = Shown(card + "BtnLanguageActive" + number);
      const bool normal = Shown(card + "BtnLanguage" + number);
      // Both looks are checked for each button, so showing both or neither fails too. With 1
      // chosen, button 1 must show only its active look and buttons 0, 2 and 3 only their normal
      // one.
      if (active != (index == chosen) || normal != (index != chosen)) {
        return ::testing::AssertionFailure() << "button " << index << ": chosen look " << active << ", normal look "
                                             << normal << " (expected button " << chosen << " chosen)";
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(Settings, TheLanguageButtonsFollowTheChosenLanguage) {
  OpenHome();
  Tap("PanelMain/HomeButtons/btnSetting");
  ASSERT_TRUE(Shown("HomePopups/PanelSetting"));
  const std::string card = "HomePopups/PanelSetting/Card/";
  struct Case {
    int id;
    const char* tapped;
    int chosen;
    const char* title;
  };
  // The stored index is not the button number: 2, 3 and 4 belong to buttons 1, 2 and 3, while 0
  // and 1 both mean button 0. German comes again just before index 1, so the return to the English
  // title can only come from that last step.
  const Case cases[] = {{2, "BtnLanguage1", 1, "EINSTELLUNGEN"}, {0, "BtnLanguage0", 0, "SETTINGS"},
                        {3, "BtnLanguage2", 2, "PARAMÈTRES"},    {4, "BtnLanguage3", 3, "IMPOSTAZIONI"},
                        {2, "BtnLanguage1", 1, "EINSTELLUNGEN"}, {1, "BtnLanguage0", 0, "SETTINGS"}};
  for (const Case& c : cases) {
    if (c.id == 1) {
      home()->OnClickChangeSettingLanguage(1);  // English by its second index, as older profiles hold it
    } else {
      Tap(card + c.tapped);
    }
    // Index 1 must be kept as 1 and not turned into 0, although both light the same button.
    EXPECT_EQ(GameMaster::SettingLanguage(), c.id);
    EXPECT_TRUE(ShowsChosenLanguage(c.chosen)) << c.id;
    EXPECT_EQ(Ui(card + "Title")->GetComponent<Text>()->text, c.title) << c.id;
  }
}

TEST_F(Settings, OpenOnTheStoredLanguageForEachOfItsFiveIndexes) {
  // Indexed by the stored language: 0 and 1 share the English button, and from 2 on the button is
  // one less than the index.
  const int chosenButton[] = {0, 0, 1, 2, 3};
  for (int id = 0; id < 5; ++id) {
    GameMaster::SetSettingLanguage(id);
    // Loads the texts for the index just stored before the screen opens; no language button is
    // tapped here, so the look comes from the stored value alone.
    GameMaster::LoadLanguage();
    OpenHome();
    Tap("PanelMain/HomeButtons/btnSetting");
    EXPECT_TRUE(ShowsChosenLanguage(chosenButton[id])) << "stored language " << id;
  }
}

TEST_F(HomeScene, TheMusicAndSoundButtonsSwitchTheirSettingAndSwapPlaces) {
  OpenHome();
  Tap("PanelMain/HomeButtons/btnSetting");
  const std::string card = "HomePopups/PanelSetting/Card/";
  ASSERT_EQ(GameMaster::SettingMusicOnOff(), 1);
  // The button is named after the state it shows, so tapping the "On" one switches the music off
  // and brings up its "Off" partner in its place.
  Tap(card + "btnMusicOn");
  EXPECT_EQ(GameMaster::SettingMusicOnOff(), 0);
  EXPECT_TRUE(Shown(card + "btnMusicOff"));
  EXPECT_FALSE(Shown(card + "btnMusicOn"));
  Tap(card + "btnSoundsOn");
  EXPECT_EQ(GameMaster::SettingSoundsOnOff(), 0);
  // Switches back through the partner button, which proves that the sound setting works in both
  // directions.
  Tap(card + "btnSoundsOff");
  EXPECT_EQ(GameMaster::SettingSoundsOnOff(), 1);
  EXPECT_TRUE(Shown(card + "btnSoundsOn"));
  Tap(card + "btnClose");
  EXPECT_FALSE(Shown("HomePopups/PanelSetting"));
}

TEST_F(HomeScene, TheWantedButtonOpensTheWantedListWithItsCloseButton) {
  OpenHome();
  Tap("PanelMain/HomeButtons/btnWanted");
  ASSERT_NE(level()->PanelBlackList.Get(), nullptr);
  EXPECT_TRUE(level()->PanelBlackList.Get()->activeInHierarchy());
  // Opened from the home screen the list can only be closed; the claim button stays hidden.
  EXPECT_TRUE(level()->btnCloseBackList.Get()->gameObject().activeSelf());
  EXPECT_FALSE(level()->btnClaimRewardBackList.Get()->gameObject().activeSelf());
}

TEST_F(HomeScene, TheHomeScreenShowsTheStoredLevelBestScoreAndCoins) {
  GameMaster::SetUserLevel(14);
  GameMaster::SetUserBestScore(2576);
  OpenHome();
  const auto shown = [this](const char* path) { return Ui(path)->GetComponent<Text>()->text; };
  EXPECT_EQ(shown("PanelMain/HomeButtons/LevelInfo/txtLevel"), "14");
  EXPECT_EQ(shown("PanelMain/HomeButtons/LevelInfo/txtUserBestScore"), "2576");
  // Compared with the balance after the opening, since opening the screen may itself pay daily
  // coins.
  EXPECT_EQ(shown("CoinBar/txtUserCoin"), std::to_string(GameMaster::UserCoin()));
}

TEST_F(HomeScene, CoinsWonElsewhereAreCreditedOnceWhenTheHomeScreenOpens) {
  // Takes any daily coins due today first, so the second opening on the same day can add only the
  // 100 set below.
  OpenHome();
  const int coins = GameMaster::UserCoin();
  GameMaster::SetHaveAddCoins(100);
  OpenHome();
  EXPECT_EQ(GameMaster::UserCoin(), coins + 100);
  // The pending amount is cleared once credited, so a further opening has nothing left to add.
  EXPECT_EQ(GameMaster::HaveAddCoins(), 0);
}

// The wanted badge shows the boss the level leads to, by picture and by name; the next wanted
// list's levels bring other bosses.
TEST_F(HomeStart, TheWantedBadgeNamesTheBossThisLevelLeadsTo) {
  std::vector<std::string> names;
  for (int userLevel : {1, 2, 12}) {
    GameMaster::SetUserLevel(userLevel);
    OpenHome();
    // Read after the opening, once the level for this user level has been set up; name and picture
    // are both checked against this one id.
    const int boss = level()->bossId;
    const GameObject* name = Ui("PanelMain/WantedBadge/Name");
    const GameObject* icon = Ui("PanelMain/WantedBadge/Icon");
    ASSERT_TRUE(name && icon) << "the badge's name and picture";
    EXPECT_EQ(name->GetComponent<Text>()->text, BossName(boss)) << "level " << userLevel;
    EXPECT_EQ(icon->GetComponent<Image>()->sprite, "BossIcons/Boss_Icon_" + ThreeDigits(boss)) << "level " << userLevel;
    names.push_back(name->GetComponent<Text>()->text);
  }
  // Compares only levels 1 and 12; level 2 is checked for a matching badge but may share its boss
  // with a neighbour.
  EXPECT_NE(names.front(), names.back()) << "a later list's boss";
}

}  // namespace
}  // namespace tarvolo::testing
