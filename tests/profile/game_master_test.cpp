/*
 * Runs GameMaster on the fixture's headless engine and compares what its static calls return with
 * what the store holds. Several tests start a game, change the profile through setters or list
 * calls, then restart on the same store to see what was kept. The store's write counter shows
 * which calls leave it untouched. The last two tests build their own Engine, one on each of two
 * threads and one with no GameMaster at all.
 */
#include "profile/game_master.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "profile_fixture.h"

namespace tarvolo {
namespace {

using testing::kFirstStartSeconds;
using testing::ProfileTest;
using testing::RecordingMusic;

TEST_F(ProfileTest, AFirstStartHasTheNewProfile) {
  StartGame();
  EXPECT_EQ(GameMaster::UserLevel(), 1);
  EXPECT_EQ(GameMaster::UserCoin(), 10);
  EXPECT_EQ(GameMaster::UserScore(), 0);
  EXPECT_EQ(GameMaster::CurrGunId(), 9);
  EXPECT_EQ(GameMaster::CurrCharacterId(), 1);
  EXPECT_TRUE(GameMaster::CheckGunEquip(9));
  EXPECT_TRUE(GameMaster::CheckCharEquip(1));
  EXPECT_EQ(GameMaster::ListUserItemGunShop().size(), 1u);
  EXPECT_EQ(GameMaster::ListUserItemCharacterShop().size(), 1u);
  EXPECT_TRUE(GameMaster::ListAdsWatchedNumber().empty());
  EXPECT_EQ(GameMaster::ListDailyRewardEarned(), DailyRewards{});
  EXPECT_EQ(GameMaster::SettingMusicOnOff(), 1);
  EXPECT_EQ(GameMaster::SettingSoundsOnOff(), 1);
  EXPECT_EQ(GameMaster::SettingLanguage(), 0);
  EXPECT_EQ(GameMaster::BossAppearType(), 1);
  EXPECT_EQ(GameMaster::RequireHeadshotLevel(), 202);
  EXPECT_EQ(GameMaster::RequireTimeoutLevelValue(), 50);
  EXPECT_EQ(GameMaster::NumberGameoverAfterReward(), 4);
  EXPECT_EQ(GameMaster::CheckForShowReview(), 3);
  EXPECT_EQ(GameMaster::UserNameLeaderboard(), "");
  EXPECT_TRUE(GameMaster::IsBeginPlay());
  EXPECT_FALSE(GameMaster::IsNextPlay());
  EXPECT_FLOAT_EQ(GameMaster::SpeedMovePlayer(), 8);
  EXPECT_EQ(GameMaster::StartTimePlayGame(), kFirstStartSeconds);
  // 63845229600 does not fit in a 32-bit int; the store holds it as decimal text.
  EXPECT_EQ(store().GetString("start_time_play_game"), std::to_string(kFirstStartSeconds));
  EXPECT_EQ(GameMaster::NumberOpenGame(), 1);
}

TEST_F(ProfileTest, AssignmentsWriteThroughAndTheNextRunReadsThem) {
  StartGame();
  // The start itself has already written to the store, so the writes of one assignment are
  // measured as a difference.
  long writesBefore = store().writeCount();
  GameMaster::SetUserCoin(250);
  EXPECT_EQ(store().writeCount() - writesBefore, 3);  // value, check, check-key index
  GameMaster::SetLastDayCheckReward(63845222400);
  GameMaster::SetUserNameLeaderboard("Ana");
  GameMaster::SetIsNextPlay(true);
  EXPECT_EQ(store().GetString("last_day_check_reward"), "63845222400");

  // The clock moves five days between the runs, yet the start time read below is still that of the
  // first run, because a stored start time is kept.
  clock().Advance(5 * kSecondsPerDay);
  RestartGame();
  EXPECT_EQ(GameMaster::UserCoin(), 250);
  EXPECT_EQ(GameMaster::LastDayCheckReward(), 63845222400);
  EXPECT_EQ(GameMaster::UserNameLeaderboard(), "Ana");
  EXPECT_FALSE(GameMaster::IsNextPlay());  // lives for one run only
  EXPECT_EQ(GameMaster::StartTimePlayGame(), kFirstStartSeconds);
  EXPECT_EQ(GameMaster::NumberOpenGame(), 2);
}

TEST_F(ProfileTest, CoinsChangedOutsideTheGameReadAsTheDefaultUntilTheNextChange) {
  StartGame();
  GameMaster::SetUserCoin(500);
  // This bypasses the signing, so the check stored for 500 no longer fits the value. The read then
  // gives the default 10 while 99999 stays in the store, until SetUserCoin(30) writes a value and
  // a check that match.
  store().SetInt("user_coin", 99999);
  RestartGame();
  EXPECT_EQ(GameMaster::UserCoin(), 10);
  EXPECT_EQ(store().GetInt("user_coin"), 99999);
  GameMaster::SetUserCoin(30);
  RestartGame();
  EXPECT_EQ(GameMaster::UserCoin(), 30);
}

TEST_F(ProfileTest, MarkingAnOwnedItemWritesNothing) {
  StartGame();
  // In these maps 2 means equipped and 1 owned. With 9:2, 13:1 and 44:0 in place, appending 13 or
  // 9 has nothing to change, and 9 must not drop from equipped to owned.
  GameMaster::ListUserItemGunShop().Set(13, 1);
  GameMaster::ListUserItemGunShop().Set(44, 0);
  GameMaster::SaveListUserItemGunShop();
  long writes = store().writeCount();
  GameMaster::AppendItemGunShop(13);
  GameMaster::AppendItemGunShop(9);
  GameMaster::AppendItemCharShop(1);
  EXPECT_EQ(store().writeCount(), writes);

  // An entry of 0 does not count as owned, so 44 goes from 0 to 1 in its old place, while 50 is
  // new and goes to the end.
  GameMaster::AppendItemGunShop(44);
  GameMaster::AppendItemGunShop(50);
  EXPECT_EQ(store().GetString("user_list_item_gun_shop"), "9:2,13:1,44:1,50:1");
  EXPECT_TRUE(GameMaster::CheckGunHave(44));
  EXPECT_FALSE(GameMaster::CheckGunEquip(44));
  EXPECT_FALSE(GameMaster::CheckGunHave(12));
}

TEST_F(ProfileTest, CountsWatchedAdvertsPerItem) {
  StartGame();
  for (int watched = 0; watched < 3; ++watched) GameMaster::AppendWatchedAds(44);
  // Characters have a counter map of their own, so 101 must not turn up among the guns.
  GameMaster::AppendWatchedCharAds(101);
  EXPECT_EQ(GameMaster::ListAdsWatchedNumber().Get(44), 3);
  EXPECT_EQ(store().GetString("user_list_watched_ads"), "44:3");
  RestartGame();
  EXPECT_EQ(GameMaster::ListAdsWatchedNumber(), (IdMap{{44, 3}}));
  EXPECT_EQ(GameMaster::ListCharAdsWatchedNumber(), (IdMap{{101, 1}}));
}

TEST_F(ProfileTest, TheDailyRewardArrayIsStoredWhole) {
  StartGame();
  // Days count from 1, so day 3 lands at index 2 of the array.
  GameMaster::AddToListDailyRewardEarned(3, 44);
  EXPECT_EQ(store().GetString("list_daily_reward_earned"), "0;0;44;0;0;0;0");
  long writes = store().writeCount();
  GameMaster::AddToListDailyRewardEarned(8, 50);  // no such day
  EXPECT_EQ(store().writeCount(), writes);
  RestartGame();
  EXPECT_EQ(GameMaster::ListDailyRewardEarned()[2], 44);
  GameMaster::ResetDailyRewardEarned();
  EXPECT_EQ(GameMaster::ListDailyRewardEarned(), DailyRewards{});
  // The reset keeps the key and stores an empty text, which decodes to seven zeros.
  EXPECT_TRUE(store().HasKey("list_daily_reward_earned"));
  EXPECT_EQ(store().GetString("list_daily_reward_earned"), "");
}

TEST_F(ProfileTest, AProfileMovedToAnotherDeviceLoadsAsANewOne) {
  StartGame();
  GameMaster::SetUserLevel(37);
  GameMaster::SetUserCoin(900);
  GameMaster::AppendItemGunShop(44);
  GameMaster::AppendWatchedAds(29);
  clock().Advance(3 * kSecondsPerDay);
  // The checks depend on the device id. With the same store but a new id the saved values fail
  // their checks and read as defaults, so this start counts as a first one: the open count goes
  // from 0 to 1 and the start time is taken anew, three days later.
  engine.SetDeviceId("device-b");
  RestartGame();
  EXPECT_EQ(GameMaster::UserLevel(), 1);
  EXPECT_EQ(GameMaster::UserCoin(), 10);
  EXPECT_EQ(GameMaster::ListUserItemGunShop(), (IdMap{{9, 2}}));
  EXPECT_EQ(GameMaster::ListUserItemCharacterShop(), (IdMap{{1, 2}}));
  EXPECT_TRUE(GameMaster::ListAdsWatchedNumber().empty());
  EXPECT_EQ(GameMaster::NumberOpenGame(), 1);
  EXPECT_EQ(GameMaster::StartTimePlayGame(), kFirstStartSeconds + 3 * kSecondsPerDay);
}

TEST_F(ProfileTest, ASecondGameMasterRemovesItselfBeforeDoingAnything) {
  GameMaster* first = StartGame();
  long writes = store().writeCount();
  // The Handle tests false because the second GameMaster has removed itself; the first stays
  // registered and the store sees no write.
  Handle<GameMaster> second(StartGame());
  EXPECT_FALSE(second);
  EXPECT_EQ(GameMaster::staticScript(), first);
  EXPECT_EQ(store().writeCount(), writes);
  // Running some frames would reveal start-up work done late by the second GameMaster, such as
  // counting another opening.
  engine.RunFrames(3);
  EXPECT_EQ(GameMaster::NumberOpenGame(), 1);
}

TEST_F(ProfileTest, MusicFollowsTheSetting) {
  std::vector<std::string> journal;
  StartGame()->SetBackgroundMusic(std::make_unique<RecordingMusic>(journal));
  engine.Step(1.0f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"music play"}));
  GameMaster::PauseBackgroundSound();
  GameMaster::SetSettingMusicOnOff(0);
  // With the setting off, unpausing must not reach the player: the journal ends with the stop and
  // holds no unpause.
  GameMaster::UnpauseBackgroundSound();
  EXPECT_EQ(journal, (std::vector<std::string>{"music play", "music pause", "music stop"}));
  EXPECT_EQ(store().GetInt("setting_music_on_off"), 0);

  journal.clear();
  RestartGame()->SetBackgroundMusic(std::make_unique<RecordingMusic>(journal));
  engine.Step(1.0f / 60);
  // The new run reads the stored 0, so the first frame asks for a stop instead of a play.
  EXPECT_EQ(journal, (std::vector<std::string>{"music stop"}));
}

TEST(GameMasterPerInstance, TwoGamesOnTwoThreadsEachSeeTheirOwnProfile) {
  // Both threads add to this counter, so it is atomic; it is compared after both have been joined.
  std::atomic<int> mismatches = 0;
  auto play = [&mismatches](int coins, const char* language) {
    Engine engine;
    engine.SetAssetRoot(TARVOLO_ASSET_DIR);
    engine.CreateObject("GameMaster")->AddComponent<GameMaster>();
    // The two languages have different terms for ME, ICH and IO, so a table shared between the
    // threads would show up as a mismatch.
    GameMaster::SetSettingLanguage(std::string(language) == "german" ? 2 : 4);
    GameMaster::LoadLanguage();
    const std::string me = GameMaster::TranslateLanguage("ME");
    for (int round = 0; round < 200; ++round) {
      // The ranges do not overlap: one thread writes 1000 to 1199, the other 5000 to 5199. A value
      // leaking across cannot match by chance.
      GameMaster::SetUserCoin(coins + round);
      engine.Step(1.0f / 60);
      if (GameMaster::UserCoin() != coins + round || GameMaster::TranslateLanguage("ME") != me) ++mismatches;
      if (SignedPrefs::GetInt("user_coin", -1) != coins + round) ++mismatches;
    }
  };
  std::thread first(play, 1000, "german");
  std::thread second(play, 5000, "italy");
  first.join();
  second.join();
  EXPECT_EQ(mismatches, 0);
}

TEST(GameMasterMissing, StaticCallsReadDefaultsAndStoreNothing) {
  Engine engine;
  GameMaster::SetUserCoin(5);
  // The list call still returns a map that can be written to, but the entry is not kept:
  // CheckGunHave(44) is false right after.
  GameMaster::ListUserItemGunShop().Set(44, 1);
  EXPECT_EQ(GameMaster::UserCoin(), 10);
  EXPECT_FALSE(GameMaster::CheckGunHave(44));
  EXPECT_EQ(GameMaster::TranslateLanguage("SCORE"), "SCORE");
  EXPECT_FALSE(engine.store().HasKey("user_coin"));
}

}  // namespace
}  // namespace tarvolo
