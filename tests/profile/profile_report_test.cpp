/*
 * Compares the JSON that ProfileReport builds from an engine with the profile the game would read
 * there. The first test fills a profile through GameMaster, while the other two call the report on
 * an untouched store with no game started. The store's write count shows that reporting changes
 * nothing.
 */
#include "profile/profile_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "profile/game_master.h"
#include "profile_fixture.h"

namespace tarvolo {
namespace {

using testing::ProfileTest;

TEST_F(ProfileTest, TheReportReadsTheProfileAsTheGameDoesAndWritesNothing) {
  StartGame();
  GameMaster::SetUserLevel(12);
  GameMaster::SetUserCoin(300);
  GameMaster::AppendItemGunShop(44);
  GameMaster::AddToListDailyRewardEarned(2, 100);
  GameMaster::SetUserNameLeaderboard("Ana");
  store().SetInt("user_best_score", 5000);  // changed outside the game

  long writes = store().writeCount();
  nlohmann::json report = ProfileReport(engine);
  EXPECT_EQ(store().writeCount(), writes);
  EXPECT_EQ(report["user_level"], 12);
  EXPECT_EQ(report["user_coin"], 300);
  // The 5000 was written without a matching check, so the report gives the default 0, just as the
  // game would read it.
  EXPECT_EQ(report["user_best_score"], 0);
  EXPECT_EQ(report["number_open_game"], 1);
  EXPECT_EQ(report["start_time_play_game"], testing::kFirstStartSeconds);
  EXPECT_EQ(report["user_name_leaderboard"], "Ana");
  // Pairs in an array keep the order of the map. The keys of an nlohmann object would be sorted as
  // text, putting "44" before "9".
  EXPECT_EQ(report["user_list_item_gun_shop"], nlohmann::json::parse("[[9, 2], [44, 1]]"));
  EXPECT_EQ(report["user_list_item_character_shop"], nlohmann::json::parse("[[1, 2]]"));
  // Day 2 is index 1.
  EXPECT_EQ(report["list_daily_reward_earned"], nlohmann::json::parse("[0, 100, 0, 0, 0, 0, 0]"));
}

TEST_F(ProfileTest, TheReportNamesEveryStoredKeyOfTheProfile) {
  // The comparison below is of whole sets, so a key left out of the report and an extra one both
  // fail. A new stored value therefore needs an entry here as well as in the report.
  const std::set<std::string> keys = {
      "user_level", "user_coin", "user_score", "user_best_score", "curr_gun_id", "curr_character_id",
      "setting_music_on_off", "setting_sound_on_off", "setting_language", "number_open_game",
      "last_day_check_reward", "number_day_comeback", "last_day_check_daily_reward", "start_time_play_game",
      "time_to_play_slot", "comeback_reward_id", "last_slot_reward", "number_slot_spin",
      "number_lucky_spin_count", "boss_appear_type", "need_show_next_wanted", "require_headshot_level",
      "require_headshot_level_value", "require_timeout_level", "require_timeout_level_value",
      "have_open_reward_of_level", "number_gameover_after_reward", "show_review_counter",
      "check_for_show_review", "have_click_on_rate_us", "duel_win_number", "duel_score",
      "user_name_leaderboard", "user_avatar", "user_list_item_gun_shop", "user_list_item_character_shop",
      "user_list_watched_ads", "user_list_char_watched_ads", "list_daily_reward_earned"};
  // Nothing has been stored at this point, so the report has to list its keys even where the store
  // holds none of them.
  const nlohmann::json report = ProfileReport(engine);
  std::set<std::string> reported;
  for (const auto& [key, value] : report.items()) reported.insert(key);
  EXPECT_EQ(reported, keys);
}

TEST_F(ProfileTest, AnEmptyStoreReportsTheNewProfileWithoutStartingIt) {
  nlohmann::json report = ProfileReport(engine);
  EXPECT_EQ(store().writeCount(), 0);
  EXPECT_EQ(report["user_coin"], 10);
  // No GameMaster ran, so no opening was counted and no start time taken; a first start would give
  // 1 and the clock's time. The starting gun is still listed, because it comes from the defaults.
  EXPECT_EQ(report["number_open_game"], 0);
  EXPECT_EQ(report["start_time_play_game"], 0);
  EXPECT_EQ(report["user_list_item_gun_shop"], nlohmann::json::parse("[[9, 2]]"));
}

}  // namespace
}  // namespace tarvolo
