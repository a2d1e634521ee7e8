// The player profile in memory: every stored value with the default that a missing or
// failed key reads as (the member initialisers below), the tables that tie each value to
// its stored key, and the values that live only for one run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "profile/profile_lists.h"
#include "profile/signed_prefs.h"

namespace tarvolo {

struct ProfileData {
  // Stored as integers.
  int userLevel = 1;
  int userCoin = 10;
  int userScore = 0;
  int userBestScore = 0;
  int currGunId = 9;
  int currCharacterId = 1;
  int settingMusicOnOff = 1;
  int settingSoundsOnOff = 1;
  int settingLanguage = 0;
  int numberOpenGame = 0;
  int numberDayComeback = 0;
  int comebackRewardId = 0;
  int lastSlotReward = 0;
  int numberSlotSpin = 0;
  int numberLuckySpinCount = 0;
  int bossAppearType = 1;
  int needShowNextWanted = 1;
  int requireHeadshotLevel = 202;
  int requireHeadshotLevelValue = 11;
  int requireTimeoutLevel = 205;
  int requireTimeoutLevelValue = 50;
  int haveOpenRewardOfLevel = 0;
  int numberGameoverAfterReward = 4;
  int showReviewCounter = 0;
  int checkForShowReview = 3;
  int haveClickOnRateUs = 0;
  int duelWinNumber = 0;
  int duelScore = 0;

  // 64-bit values stored as their decimal text; clock times and day stamps in seconds.
  std::int64_t lastDayCheckReward = 0;
  std::int64_t lastDayCheckDailyReward = 0;
  std::int64_t startTimePlayGame = 0;  ///< 0: not yet set; the load sets it to the first start
  std::int64_t timeToPlaySlot = 0;

  // Stored texts.
  std::string userNameLeaderboard;
  std::string userAvatar;

  // Stored lists.
  IdMap listAdsWatchedNumber;
  IdMap listCharAdsWatchedNumber;
  IdMap listUserItemGunShop;
  IdMap listUserItemCharacterShop;
  DailyRewards listDailyRewardEarned{};

  // In memory only: these start afresh with every run.
  bool isNextPlay = false;
  bool isBeginPlay = true;
  float speedMovePlayer = 8;
  float speedMoveGun = 1;
  float speedMoveGunAcce = 0.1f;
  int numberUseRestoreHp = 0;
  int haveAddCoins = 0;
};

template <class T>
struct StoredField {
  std::string_view key;
  T ProfileData::*field;
};
using IntField = StoredField<int>;
using LongField = StoredField<std::int64_t>;
using TextField = StoredField<std::string>;

struct MapField {
  std::string_view key;
  std::string_view defaultText;  ///< what a missing or failed list reads as
  IdMap ProfileData::*field;
};

namespace profile_keys {

inline constexpr IntField kUserLevel{"user_level", &ProfileData::userLevel};
inline constexpr IntField kUserCoin{"user_coin", &ProfileData::userCoin};
inline constexpr IntField kUserScore{"user_score", &ProfileData::userScore};
inline constexpr IntField kUserBestScore{"user_best_score", &ProfileData::userBestScore};
inline constexpr IntField kCurrGunId{"curr_gun_id", &ProfileData::currGunId};
inline constexpr IntField kCurrCharacterId{"curr_character_id", &ProfileData::currCharacterId};
inline constexpr IntField kSettingMusicOnOff{"setting_music_on_off", &ProfileData::settingMusicOnOff};
inline constexpr IntField kSettingSoundsOnOff{"setting_sound_on_off", &ProfileData::settingSoundsOnOff};
inline constexpr IntField kSettingLanguage{"setting_language", &ProfileData::settingLanguage};
inline constexpr IntField kNumberOpenGame{"number_open_game", &ProfileData::numberOpenGame};
inline constexpr IntField kNumberDayComeback{"number_day_comeback", &ProfileData::numberDayComeback};
inline constexpr IntField kComebackRewardId{"comeback_reward_id", &ProfileData::comebackRewardId};
inline constexpr IntField kLastSlotReward{"last_slot_reward", &ProfileData::lastSlotReward};
inline constexpr IntField kNumberSlotSpin{"number_slot_spin", &ProfileData::numberSlotSpin};
inline constexpr IntField kNumberLuckySpinCount{"number_lucky_spin_count", &ProfileData::numberLuckySpinCount};
inline constexpr IntField kBossAppearType{"boss_appear_type", &ProfileData::bossAppearType};
inline constexpr IntField kNeedShowNextWanted{"need_show_next_wanted", &ProfileData::needShowNextWanted};
inline constexpr IntField kRequireHeadshotLevel{"require_headshot_level", &ProfileData::requireHeadshotLevel};
inline constexpr IntField kRequireHeadshotLevelValue{"require_headshot_level_value",
                                                     &ProfileData::requireHeadshotLevelValue};
inline constexpr IntField kRequireTimeoutLevel{"require_timeout_level", &ProfileData::requireTimeoutLevel};
inline constexpr IntField kRequireTimeoutLevelValue{"require_timeout_level_value",
                                                    &ProfileData::requireTimeoutLevelValue};
inline constexpr IntField kHaveOpenRewardOfLevel{"have_open_reward_of_level", &ProfileData::haveOpenRewardOfLevel};
inline constexpr IntField kNumberGameoverAfterReward{"number_gameover_after_reward",
                                                     &ProfileData::numberGameoverAfterReward};
inline constexpr IntField kShowReviewCounter{"show_review_counter", &ProfileData::showReviewCounter};
inline constexpr IntField kCheckForShowReview{"check_for_show_review", &ProfileData::checkForShowReview};
inline constexpr IntField kHaveClickOnRateUs{"have_click_on_rate_us", &ProfileData::haveClickOnRateUs};
inline constexpr IntField kDuelWinNumber{"duel_win_number", &ProfileData::duelWinNumber};
inline constexpr IntField kDuelScore{"duel_score", &ProfileData::duelScore};

inline constexpr LongField kLastDayCheckReward{"last_day_check_reward", &ProfileData::lastDayCheckReward};
inline constexpr LongField kLastDayCheckDailyReward{"last_day_check_daily_reward",
                                                    &ProfileData::lastDayCheckDailyReward};
inline constexpr LongField kStartTimePlayGame{"start_time_play_game", &ProfileData::startTimePlayGame};
inline constexpr LongField kTimeToPlaySlot{"time_to_play_slot", &ProfileData::timeToPlaySlot};

inline constexpr TextField kUserNameLeaderboard{"user_name_leaderboard", &ProfileData::userNameLeaderboard};
inline constexpr TextField kUserAvatar{"user_avatar", &ProfileData::userAvatar};

inline constexpr MapField kListAdsWatchedNumber{"user_list_watched_ads", "", &ProfileData::listAdsWatchedNumber};
inline constexpr MapField kListCharAdsWatchedNumber{"user_list_char_watched_ads", "",
                                                    &ProfileData::listCharAdsWatchedNumber};
inline constexpr MapField kListUserItemGunShop{"user_list_item_gun_shop", "9:2", &ProfileData::listUserItemGunShop};
inline constexpr MapField kListUserItemCharacterShop{"user_list_item_character_shop", "1:2",
                                                     &ProfileData::listUserItemCharacterShop};
inline constexpr std::string_view kListDailyRewardEarned = "list_daily_reward_earned";

inline constexpr std::array kIntFields = {
    kUserLevel, kUserCoin, kUserScore, kUserBestScore, kCurrGunId, kCurrCharacterId, kSettingMusicOnOff,
    kSettingSoundsOnOff, kSettingLanguage, kNumberOpenGame, kNumberDayComeback, kComebackRewardId,
    kLastSlotReward, kNumberSlotSpin, kNumberLuckySpinCount, kBossAppearType, kNeedShowNextWanted,
    kRequireHeadshotLevel, kRequireHeadshotLevelValue, kRequireTimeoutLevel, kRequireTimeoutLevelValue,
    kHaveOpenRewardOfLevel, kNumberGameoverAfterReward, kShowReviewCounter, kCheckForShowReview,
    kHaveClickOnRateUs, kDuelWinNumber, kDuelScore};
inline constexpr std::array kLongFields = {kLastDayCheckReward, kLastDayCheckDailyReward, kStartTimePlayGame,
                                           kTimeToPlaySlot};
inline constexpr std::array kTextFields = {kUserNameLeaderboard, kUserAvatar};
/// In load order.
inline constexpr std::array kMapFields = {kListAdsWatchedNumber, kListCharAdsWatchedNumber, kListUserItemGunShop,
                                          kListUserItemCharacterShop};

}  // namespace profile_keys

// Reading the stored profile; none of these writes anything.

/// Reads every stored scalar into `profile`; a value that is missing or fails its check
/// leaves what `profile` holds (its defaults when fresh). A negative coin count reads as 0.
void ReadProfileScalars(const SignedPrefs::Installation& prefs, ProfileData& profile);
/// Adds the stored entries of one list to its map (the list's default text when the list is
/// missing or fails its check).
void ReadProfileMap(const SignedPrefs::Installation& prefs, const MapField& list, ProfileData& profile);
void ReadDailyRewards(const SignedPrefs::Installation& prefs, ProfileData& profile);

}  // namespace tarvolo
