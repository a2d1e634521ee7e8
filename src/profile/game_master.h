// GameMaster: the game's one persistent object. It owns the player profile, fronts every
// profile value as a static property that writes through to storage on assignment, holds the
// catalogue and the language table, and starts the outside services.
//
// Every other component reaches it statically: GameMaster::UserCoin(),
// GameMaster::SetUserCoin(coins), GameMaster::TranslateLanguage("SCORE"). The static calls act
// on the GameMaster of the engine running on the calling thread (Engine::Current()), so two
// game instances on two threads each see their own. Before a GameMaster exists, getters
// answer the defaults and setters store nothing (a warning is logged once).
//
// Start-up: Awake makes the first GameMaster of an engine the one in charge and loads the
// profile and the language table; a later one destroys itself at once. Start starts the
// outside services in a fixed order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "profile/background_music.h"
#include "profile/catalogue.h"
#include "profile/localization.h"
#include "profile/profile_data.h"
#include "profile/signed_prefs.h"
#include "services/remote_config_front.h"

namespace tarvolo {

class GameMaster : public Component {
  TARVOLO_COMPONENT(GameMaster)

 public:
  ~GameMaster() override;

  /// The GameMaster in charge for the engine running on this thread, or nullptr.
  static GameMaster* staticScript();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool wantsUpdates() const override { return false; }

  // --- profile values: reading gives the loaded value, assigning writes through at once ---
  static int UserLevel() { return Get(profile_keys::kUserLevel); }
  static void SetUserLevel(int value) { Set(profile_keys::kUserLevel, value); }
  static int UserCoin() { return Get(profile_keys::kUserCoin); }
  static void SetUserCoin(int value) { Set(profile_keys::kUserCoin, value); }
  static int UserScore() { return Get(profile_keys::kUserScore); }
  static void SetUserScore(int value) { Set(profile_keys::kUserScore, value); }
  static int UserBestScore() { return Get(profile_keys::kUserBestScore); }
  static void SetUserBestScore(int value) { Set(profile_keys::kUserBestScore, value); }
  static int CurrGunId() { return Get(profile_keys::kCurrGunId); }
  static void SetCurrGunId(int value) { Set(profile_keys::kCurrGunId, value); }
  static int CurrCharacterId() { return Get(profile_keys::kCurrCharacterId); }
  static void SetCurrCharacterId(int value) { Set(profile_keys::kCurrCharacterId, value); }
  /// 1: music on. Assigning also starts (1) or stops (anything else) the music first.
  static int SettingMusicOnOff() { return Get(profile_keys::kSettingMusicOnOff); }
  static void SetSettingMusicOnOff(int value);
  static int SettingSoundsOnOff() { return Get(profile_keys::kSettingSoundsOnOff); }
  static void SetSettingSoundsOnOff(int value) { Set(profile_keys::kSettingSoundsOnOff, value); }
  /// Index into kLangIndex; call LoadLanguage() after changing it.
  static int SettingLanguage() { return Get(profile_keys::kSettingLanguage); }
  static void SetSettingLanguage(int value) { Set(profile_keys::kSettingLanguage, value); }
  static int NumberOpenGame() { return Get(profile_keys::kNumberOpenGame); }
  static void SetNumberOpenGame(int value) { Set(profile_keys::kNumberOpenGame, value); }
  static std::int64_t LastDayCheckReward() { return Get(profile_keys::kLastDayCheckReward); }
  static void SetLastDayCheckReward(std::int64_t value) { Set(profile_keys::kLastDayCheckReward, value); }
  static int NumberDayComeback() { return Get(profile_keys::kNumberDayComeback); }
  static void SetNumberDayComeback(int value) { Set(profile_keys::kNumberDayComeback, value); }
  static std::int64_t LastDayCheckDailyReward() { return Get(profile_keys::kLastDayCheckDailyReward); }
  static void SetLastDayCheckDailyReward(std::int64_t value) { Set(profile_keys::kLastDayCheckDailyReward, value); }
  /// Clock time of the first start; written only by the load.
  static std::int64_t StartTimePlayGame() { return Get(profile_keys::kStartTimePlayGame); }
  static std::int64_t TimeToPlaySlot() { return Get(profile_keys::kTimeToPlaySlot); }
  static void SetTimeToPlaySlot(std::int64_t value) { Set(profile_keys::kTimeToPlaySlot, value); }
  static int ComebackRewardId() { return Get(profile_keys::kComebackRewardId); }
  static void SetComebackRewardId(int value) { Set(profile_keys::kComebackRewardId, value); }
  static int LastSlotReward() { return Get(profile_keys::kLastSlotReward); }
  static void SetLastSlotReward(int value) { Set(profile_keys::kLastSlotReward, value); }
  static int NumberSlotSpin() { return Get(profile_keys::kNumberSlotSpin); }
  static void SetNumberSlotSpin(int value) { Set(profile_keys::kNumberSlotSpin, value); }
  static int NumberLuckySpinCount() { return Get(profile_keys::kNumberLuckySpinCount); }
  static void SetNumberLuckySpinCount(int value) { Set(profile_keys::kNumberLuckySpinCount, value); }
  static int BossAppearType() { return Get(profile_keys::kBossAppearType); }
  static void SetBossAppearType(int value) { Set(profile_keys::kBossAppearType, value); }
  static int NeedShowNextWanted() { return Get(profile_keys::kNeedShowNextWanted); }
  static void SetNeedShowNextWanted(int value) { Set(profile_keys::kNeedShowNextWanted, value); }
  static int RequireHeadshotLevel() { return Get(profile_keys::kRequireHeadshotLevel); }
  static void SetRequireHeadshotLevel(int value) { Set(profile_keys::kRequireHeadshotLevel, value); }
  static int RequireHeadshotLevelValue() { return Get(profile_keys::kRequireHeadshotLevelValue); }
  static void SetRequireHeadshotLevelValue(int value) { Set(profile_keys::kRequireHeadshotLevelValue, value); }
  static int RequireTimeoutLevel() { return Get(profile_keys::kRequireTimeoutLevel); }
  static void SetRequireTimeoutLevel(int value) { Set(profile_keys::kRequireTimeoutLevel, value); }
  static int RequireTimeoutLevelValue() { return Get(profile_keys::kRequireTimeoutLevelValue); }
  static void SetRequireTimeoutLevelValue(int value) { Set(profile_keys::kRequireTimeoutLevelValue, value); }
  static int HaveOpenRewardOfLevel() { return Get(profile_keys::kHaveOpenRewardOfLevel); }
  static void SetHaveOpenRewardOfLevel(int value) { Set(profile_keys::kHaveOpenRewardOfLevel, value); }
  static int NumberGameoverAfterReward() { return Get(profile_keys::kNumberGameoverAfterReward); }
  static void SetNumberGameoverAfterReward(int value) { Set(profile_keys::kNumberGameoverAfterReward, value); }
  static int ShowReviewCounter() { return Get(profile_keys::kShowReviewCounter); }
  static void SetShowReviewCounter(int value) { Set(profile_keys::kShowReviewCounter, value); }
  static int CheckForShowReview() { return Get(profile_keys::kCheckForShowReview); }
  static void SetCheckForShowReview(int value) { Set(profile_keys::kCheckForShowReview, value); }
  static int HaveClickOnRateUs() { return Get(profile_keys::kHaveClickOnRateUs); }
  static void SetHaveClickOnRateUs(int value) { Set(profile_keys::kHaveClickOnRateUs, value); }
  static int DuelWinNumber() { return Get(profile_keys::kDuelWinNumber); }
  static void SetDuelWinNumber(int value) { Set(profile_keys::kDuelWinNumber, value); }
  static int DuelScore() { return Get(profile_keys::kDuelScore); }
  static void SetDuelScore(int value) { Set(profile_keys::kDuelScore, value); }
  static std::string UserNameLeaderboard() { return Get(profile_keys::kUserNameLeaderboard); }
  static void SetUserNameLeaderboard(std::string value) { Set(profile_keys::kUserNameLeaderboard, std::move(value)); }
  static std::string UserAvatar() { return Get(profile_keys::kUserAvatar); }
  static void SetUserAvatar(std::string value) { Set(profile_keys::kUserAvatar, std::move(value)); }

  // --- stored lists: the live maps; after changing one directly, call its Save ---
  static IdMap& ListUserItemGunShop() { return Profile().listUserItemGunShop; }
  static IdMap& ListUserItemCharacterShop() { return Profile().listUserItemCharacterShop; }
  static IdMap& ListAdsWatchedNumber() { return Profile().listAdsWatchedNumber; }
  static IdMap& ListCharAdsWatchedNumber() { return Profile().listCharAdsWatchedNumber; }
  static const DailyRewards& ListDailyRewardEarned() { return Profile().listDailyRewardEarned; }
  static void SaveListUserItemGunShop() { SaveList(profile_keys::kListUserItemGunShop); }
  static void SaveListUserItemCharacterShop() { SaveList(profile_keys::kListUserItemCharacterShop); }
  static void SaveListAdsWatchedNumber() { SaveList(profile_keys::kListAdsWatchedNumber); }
  static void SaveListCharAdsWatchedNumber() { SaveList(profile_keys::kListCharAdsWatchedNumber); }

  /// Marks an item owned (state 1) and saves; an item already owned is left as it is and
  /// nothing is written.
  static void AppendItemGunShop(int gunId) { AppendOwned(profile_keys::kListUserItemGunShop, gunId); }
  static void AppendItemCharShop(int charId) { AppendOwned(profile_keys::kListUserItemCharacterShop, charId); }
  static bool CheckGunHave(int gunId) { return ListUserItemGunShop().Get(gunId) != 0; }
  static bool CheckCharHave(int charId) { return ListUserItemCharacterShop().Get(charId) != 0; }
  static bool CheckGunEquip(int gunId) { return ListUserItemGunShop().Get(gunId) == 2; }
  static bool CheckCharEquip(int charId) { return ListUserItemCharacterShop().Get(charId) == 2; }
  /// One more advert watched towards unlocking the item; saves the list.
  static void AppendWatchedAds(int gunId) { CountAdvert(profile_keys::kListAdsWatchedNumber, gunId); }
  static void AppendWatchedCharAds(int charId) { CountAdvert(profile_keys::kListCharAdsWatchedNumber, charId); }
  /// Records what day `day` (1 to 7) of the streak paid and stores the whole array.
  static void AddToListDailyRewardEarned(int day, int val);
  static void ResetDailyRewardEarned();

  // --- values of this run only ---
  static bool IsNextPlay() { return Profile().isNextPlay; }
  static void SetIsNextPlay(bool value) { Profile().isNextPlay = value; }
  static bool IsBeginPlay() { return Profile().isBeginPlay; }
  static void SetIsBeginPlay(bool value) { Profile().isBeginPlay = value; }
  static float SpeedMovePlayer() { return Profile().speedMovePlayer; }
  static void SetSpeedMovePlayer(float value) { Profile().speedMovePlayer = value; }
  static float SpeedMoveGun() { return Profile().speedMoveGun; }
  static void SetSpeedMoveGun(float value) { Profile().speedMoveGun = value; }
  static float SpeedMoveGunAcce() { return Profile().speedMoveGunAcce; }
  static void SetSpeedMoveGunAcce(float value) { Profile().speedMoveGunAcce = value; }
  static int NumberUseRestoreHp() { return Profile().numberUseRestoreHp; }
  static void SetNumberUseRestoreHp(int value) { Profile().numberUseRestoreHp = value; }
  static int HaveAddCoins() { return Profile().haveAddCoins; }
  static void SetHaveAddCoins(int value) { Profile().haveAddCoins = value; }

  // --- time: whole seconds of local wall-clock time since 0001-01-01 00:00 ---
  static std::int64_t CurrentTimeSeconds();
  /// The day stamp (local midnight) of a clock time; consecutive days differ by 86400.
  static std::int64_t DayStampOf(std::int64_t seconds);
  static std::int64_t Today() { return DayStampOf(CurrentTimeSeconds()); }

  // --- catalogue ---
  static GunItemInfo GetGunItemInfo(int id) { return tarvolo::GetGunItemInfo(id); }
  static const IdMap& ListAdsWatchedNumberMax() { return GunAdsTargets(); }
  static const IdMap& ListCharAdsWatchedNumberMax() { return CharAdsTargets(); }

  // --- translated texts ---
  /// Fills the term table for the current SettingLanguage.
  static void LoadLanguage();
  /// The term for `key`, or the key itself.
  static std::string TranslateLanguage(std::string_view key);
  /// The term for `key`, or nullptr (Localize keeps its designed text then).
  static const std::string* FindTerm(std::string_view key);

  // --- background music ---
  /// Hands GameMaster the player of the background music (the scene's audio source).
  void SetBackgroundMusic(std::unique_ptr<MusicPlayer> music) { audiBackgroundSound_ = std::move(music); }
  /// Pause and resume the music around other sounds; only while music is switched on.
  static void PauseBackgroundSound();
  static void UnpauseBackgroundSound();

  // --- outside services ---
  /// Signs in to the leaderboards (run by name 1 second after start-up).
  void LogInToLeaderboards();
  static void UpdateBestScore(int newScore);
  static void UpdateTopLevel(int newLevel);
  static void UpdateTopDuel(int newScore);
  static void ShowLeaderBoard();
  static void LogEventAction(std::string_view funcName);
  static void AttributionLogLevelUp(int level);
  /// Asks the remote configuration component to fetch (it ignores this until it is ready).
  static void RefreshRemoteConfig();
  /// Remotely tuned values: the service's answer once it is ready, else the last one seen.
  static int GetTimeShowRateReview() { return RemoteInt(remote_values::kTimeShowRateReview); }
  static int GetEnableSendLocalPush() { return RemoteInt(remote_values::kEnableSendLocalPush); }
  /// What a granted and a closed rewarded video do (the level controller's dispatcher).
  /// Handlers must not hold raw pointers to scene objects: they outlive scene reloads.
  static void SetRewardedAdHandlers(std::function<void()> granted, std::function<void()> closed);

  // --- the load, in the order Awake runs it ---
  void LoadUserData();
  void LoadListAdsWatchedNumber() { LoadList(profile_keys::kListAdsWatchedNumber); }
  void LoadListCharAdsWatchedNumber() { LoadList(profile_keys::kListCharAdsWatchedNumber); }
  void LoadListUserItemGunShop() { LoadList(profile_keys::kListUserItemGunShop); }
  void LoadListUserItemCharacterShop() { LoadList(profile_keys::kListUserItemCharacterShop); }
  void LoadListDailyRewardEarned();

  /// The boards' identifiers, from the settings when this GameMaster takes charge.
  std::string leaderboardID;
  std::string leaderboardIDTopLevel;
  std::string leaderboardIDTopDuel;

 private:
  /// The profile of the GameMaster in charge, or this thread's defaults when there is none.
  static ProfileData& Profile();
  template <class T>
  static T Get(const StoredField<T>& stored) {
    return Profile().*stored.field;
  }
  static void Set(const IntField& stored, int value);
  static void Set(const LongField& stored, std::int64_t value);
  static void Set(const TextField& stored, std::string value);
  static void SaveList(const MapField& list);
  static void AppendOwned(const MapField& list, int id);
  static void CountAdvert(const MapField& list, int id);
  /// The signed store writes go through: this instance's when one is in charge.
  static void WriteInt(std::string_view key, int value);
  static void WriteString(std::string_view key, std::string_view value);

  /// Stops being the GameMaster in charge (destroyed, or its engine is going away).
  void Retire();
  void LoadList(const MapField& list);
  void LoadLanguageTerms();
  void StartBackgroundMusic(bool on);
  void StartRemoteConfig();
  /// The remote configuration component found by StartRemoteConfig, or nullptr.
  RemoteConfigFront* remoteConfig() const;
  static int RemoteInt(const RemoteIntValue& value);
  void InitAdSdk();
  void InitAttribution();
  /// The engine of the GameMaster in charge, else the engine running on this thread.
  static Engine* CurrentEngine();
  static void ReportScore(const std::string GameMaster::*board, std::int64_t score, std::string_view successLine,
                          std::string_view failureLine);

  bool inCharge_ = false;
  std::optional<SignedPrefs::Installation> signedPrefs_;
  ProfileData profile_;
  LanguageTable languageTerms_;
  std::unique_ptr<MusicPlayer> audiBackgroundSound_;
  Handle<Component> remoteConfigController_;
  std::function<void()> actionForSdkRewardDidGiven_;
  std::function<void()> actionForSdkRewardDidClose_;
};

}  // namespace tarvolo
