/*
 * Carries the player's state between memory and the signed store, and passes game events on to the
 * outside services. Awake enters the object in a per-thread list, and static calls look it up
 * there through staticScript(). Assignments meet in the Set overloads, which change the
 * ProfileData that Profile() returns and then store the value through WriteInt or WriteString. The
 * private loads depend on signedPrefs_, so Awake creates that before running them, and Start
 * relies on the profile being loaded. Service callbacks can arrive late, so they reach the object
 * through a Handle and test it first.
 */
#include "profile/game_master.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/template/component_registry.h"
#include "profile/engine_bound.h"
#include "services/service_set.h"

namespace tarvolo {

namespace {

// Holds raw pointers, so a GameMaster has to be taken out by Retire before its memory goes away.
thread_local EngineBoundList<GameMaster> instances;
// Set at the first use without a GameMaster and not reset here, so the warning comes once per
// thread, not once per engine.
thread_local bool warnedMissing = false;

constexpr float kLeaderboardSignInDelaySeconds = 1.0f;

}  // namespace

// Invoke finds the method by this text, so it must match the name passed in Start exactly.
const MethodTable& GameMaster::Methods() {
  static const MethodTable table = MethodTable().Add("LogInToLeaderboards", &GameMaster::LogInToLeaderboards);
  return table;
}

// Covers an object destroyed without OnDestroy having run. After OnDestroy it does nothing,
// because Retire returns early once inCharge_ is false.
GameMaster::~GameMaster() { Retire(); }

GameMaster* GameMaster::staticScript() { return instances.ForCurrentEngine(); }

// --- start-up ------------------------------------------------------------------------------------

void GameMaster::Awake() {
  if (instances.ForEngine(&engine())) {
    // A scene that holds a GameMaster was loaded again: the first one stays in charge.
    engine().DestroyImmediate(&gameObject());
    // Leaving here keeps inCharge_ false, so the duplicate's Start and Retire do nothing and the
    // first one's list entry and store stay untouched.
    return;
  }
  inCharge_ = true;
  instances.Add(engine(), *this);
  engine().DontDestroyOnLoad(&gameObject());
  // Must come before the loads below: they return without reading anything while signedPrefs_ is
  // empty.
  signedPrefs_.emplace(engine());
  profile_.isBeginPlay = true;
  LoadUserData();
  LoadListAdsWatchedNumber();
  LoadListCharAdsWatchedNumber();
  LoadListUserItemGunShop();
  LoadListUserItemCharacterShop();
  LoadListDailyRewardEarned();
  // Has to follow LoadUserData, since the resource path is chosen from the loaded settingLanguage.
  LoadLanguageTerms();
  // Counted after the load so that it builds on the stored number: a stored 4 becomes 5 and is
  // written back at once.
  ++profile_.numberOpenGame;
  signedPrefs_->SetInt(profile_keys::kNumberOpenGame.key, profile_.numberOpenGame);
}

void GameMaster::Start() {
  if (!inCharge_) return;
  const Settings& settings = ServicesOf(engine()).settings;
  // The board identifiers are copied now because ReportScore and ShowLeaderBoard read them from
  // these members.
  leaderboardID = settings.leaderboardBestScore;
  leaderboardIDTopLevel = settings.leaderboardTopLevel;
  leaderboardIDTopDuel = settings.leaderboardTopDuel;
  ServicesOf(engine()).leaderboards->Activate();
  Invoke("LogInToLeaderboards", kLeaderboardSignInDelaySeconds);
  StartBackgroundMusic(profile_.settingMusicOnOff == 1);
  StartRemoteConfig();
  InitAdSdk();
  InitAttribution();
}

void GameMaster::OnDestroy() { Retire(); }

// Can be called repeatedly; the work is done the first time. The list entry goes before the store,
// so a static call cannot find a GameMaster whose signedPrefs_ is already empty.
void GameMaster::Retire() {
  if (!inCharge_) return;
  inCharge_ = false;
  instances.Remove(*this);
  signedPrefs_.reset();
}

void GameMaster::LoadUserData() {
  if (!signedPrefs_) return;
  ReadProfileScalars(*signedPrefs_, profile_);
  // Zero stands for "no first start recorded". The clock time is then stored at once, so later
  // starts read it back and skip this branch.
  if (profile_.startTimePlayGame == 0) {
    profile_.startTimePlayGame = engine().clock().NowSeconds();
    signedPrefs_->SetString(profile_keys::kStartTimePlayGame.key, std::to_string(profile_.startTimePlayGame));
  }
}

void GameMaster::LoadList(const MapField& list) {
  if (signedPrefs_) ReadProfileMap(*signedPrefs_, list, profile_);
}

void GameMaster::LoadListDailyRewardEarned() {
  if (signedPrefs_) ReadDailyRewards(*signedPrefs_, profile_);
}

// --- the profile through the static properties ----------------------------------------------------

ProfileData& GameMaster::Profile() {
  if (GameMaster* master = staticScript()) return master->profile_;
  if (!warnedMissing) {
    warnedMissing = true;
    spdlog::warn("profile used before GameMaster was created: defaults are read and assignments are dropped");
  }
  // Fresh on every call, so nothing assigned without a GameMaster is ever read back.
  thread_local ProfileData defaults;
  // The returned reference keeps its address for the whole thread, but the next call of Profile()
  // resets what it refers to. Do not hold it across another profile access.
  defaults = ProfileData{};
  return defaults;
}

void GameMaster::WriteInt(std::string_view key, int value) {
  // The optional is used without a test: a GameMaster found through the list has its store from
  // Awake until Retire.
  if (GameMaster* master = staticScript()) master->signedPrefs_->SetInt(key, value);
  else SignedPrefs::SetInt(key, value);
}

void GameMaster::WriteString(std::string_view key, std::string_view value) {
  if (GameMaster* master = staticScript()) master->signedPrefs_->SetString(key, value);
  else SignedPrefs::SetString(key, value);
}

void GameMaster::Set(const IntField& stored, int value) {
  Profile().*stored.field = value;
  WriteInt(stored.key, value);
}

// The value is stored as decimal text because SetInt takes an int. Seconds counted from year 1 are
// above 63 billion today, far past the 2,147,483,647 a 32-bit int can hold.
void GameMaster::Set(const LongField& stored, std::int64_t value) {
  Profile().*stored.field = value;
  WriteString(stored.key, std::to_string(value));
}

void GameMaster::Set(const TextField& stored, std::string value) {
  // The write must come first: the move below leaves value with unspecified content.
  WriteString(stored.key, value);
  Profile().*stored.field = std::move(value);
}

void GameMaster::SetSettingMusicOnOff(int value) {
  // The music follows the argument and not the profile, so it can be switched before the new
  // setting is stored.
  if (GameMaster* master = staticScript()) master->StartBackgroundMusic(value == 1);
  Set(profile_keys::kSettingMusicOnOff, value);
}

void GameMaster::SaveList(const MapField& list) { WriteString(list.key, EncodeIdMap(Profile().*list.field)); }

void GameMaster::AppendOwned(const MapField& list, int id) {
  IdMap& map = Profile().*list.field;
  // Any non-zero state counts as owned. An equipped item (state 2) therefore stays at 2 instead of
  // falling back to 1.
  if (map.Get(id) != 0) return;
  map.Set(id, 1);
  SaveList(list);
}

void GameMaster::CountAdvert(const MapField& list, int id) {
  IdMap& map = Profile().*list.field;
  // No upper limit is applied here, so the count may pass the unlock target. A count of 2 becomes
  // 3, and the whole list is stored again.
  map.Set(id, map.Get(id) + 1);
  SaveList(list);
}

void GameMaster::AddToListDailyRewardEarned(int day, int val) {
  if (day < 1 || day > kDailyRewardDays) {
    spdlog::error("daily reward day {} is not 1 to {}; nothing recorded", day, kDailyRewardDays);
    return;
  }
  DailyRewards& rewards = Profile().listDailyRewardEarned;
  // Days count from 1 and the array from 0, so day 3 goes to rewards[2]. The range check above
  // keeps the index inside the array.
  rewards[day - 1] = val;
  WriteString(profile_keys::kListDailyRewardEarned, EncodeDailyRewards(rewards));
}

// Clears both the memory copy and the stored text; clearing just the first would let the next load
// bring the old rewards back.
void GameMaster::ResetDailyRewardEarned() {
  Profile().listDailyRewardEarned = DailyRewards{};
  WriteString(profile_keys::kListDailyRewardEarned, "");
}

// --- time ----------------------------------------------------------------------------------------

Engine* GameMaster::CurrentEngine() {
  // The fallback lets time and event calls work before a GameMaster exists. The result is still
  // nullptr on a thread that runs no engine, so callers test it.
  if (GameMaster* master = staticScript()) return &master->engine();
  return Engine::Current();
}

std::int64_t GameMaster::CurrentTimeSeconds() {
  Engine* engine = CurrentEngine();
  return engine ? engine->clock().NowSeconds() : 0;
}

std::int64_t GameMaster::DayStampOf(std::int64_t seconds) {
  Engine* engine = CurrentEngine();
  // Without an engine the stamp is cut down to a whole multiple of a day: 200000 seconds leaves a
  // remainder of 27200 and gives 172800. This rounds down for times of zero or more.
  return engine ? engine->clock().MidnightOf(seconds) : seconds - seconds % kSecondsPerDay;
}

// --- translated texts ----------------------------------------------------------------------------

void GameMaster::LoadLanguage() {
  if (GameMaster* master = staticScript()) master->LoadLanguageTerms();
}

void GameMaster::LoadLanguageTerms() { languageTerms_.Load(engine(), LanguageResourcePath(profile_.settingLanguage)); }

std::string GameMaster::TranslateLanguage(std::string_view key) {
  GameMaster* master = staticScript();
  return master ? master->languageTerms_.Translate(key) : std::string(key);
}

const std::string* GameMaster::FindTerm(std::string_view key) {
  GameMaster* master = staticScript();
  return master ? master->languageTerms_.Find(key) : nullptr;
}

// --- background music ----------------------------------------------------------------------------

void GameMaster::StartBackgroundMusic(bool on) {
  // The player is handed over separately by SetBackgroundMusic, so there may be none yet; the
  // request is then dropped, not remembered.
  if (!audiBackgroundSound_) return;
  if (on) audiBackgroundSound_->Play();
  else audiBackgroundSound_->Stop();
}

void GameMaster::PauseBackgroundSound() {
  GameMaster* master = staticScript();
  if (master && master->audiBackgroundSound_ && SettingMusicOnOff() == 1) master->audiBackgroundSound_->Pause();
}

void GameMaster::UnpauseBackgroundSound() {
  GameMaster* master = staticScript();
  // With the setting off the music was stopped, not paused, so it is left alone here.
  if (master && master->audiBackgroundSound_ && SettingMusicOnOff() == 1) master->audiBackgroundSound_->UnPause();
}

// --- outside services ----------------------------------------------------------------------------

// The component is known here only by its interface and its registered name: it belongs to
// the services layer, which builds on this one. A GameMaster object built without one gets
// the registered type when the game has registered it.
void GameMaster::StartRemoteConfig() {
  RemoteConfigFront* front = gameObject().GetComponent<RemoteConfigFront>();
  if (!front) {
    if (const ComponentType* type = ComponentRegistry::Global().Find(RemoteConfigFront::kComponentName)) {
      // The registry hands back a general component, so the cast checks that it really offers the
      // interface. If it does not, front is null and the branch below reports it.
      front = dynamic_cast<RemoteConfigFront*>(type->AddTo(gameObject()));
    }
  }
  if (!front) {
    spdlog::info("no remote configuration on '{}': tuning values stay as last stored", gameObject().name());
    return;
  }
  // RemoteConfigFront is an interface, so a cast across to Component is needed for the Handle. It
  // is kept before initialisation starts, so remoteConfig() can already find the component during
  // that call.
  remoteConfigController_ = Handle<Component>(dynamic_cast<Component*>(front));
  front->RunInitializeService();
}

RemoteConfigFront* GameMaster::remoteConfig() const {
  // A dynamic_cast of nullptr gives nullptr, so this also answers correctly when no component was
  // kept.
  return dynamic_cast<RemoteConfigFront*>(remoteConfigController_.Get());
}

void GameMaster::RefreshRemoteConfig() {
  GameMaster* master = staticScript();
  if (RemoteConfigFront* front = master ? master->remoteConfig() : nullptr) front->FetchData();
}

int GameMaster::RemoteInt(const RemoteIntValue& value) {
  GameMaster* master = staticScript();
  if (RemoteConfigFront* front = master ? master->remoteConfig() : nullptr) return front->GetInt(value);
  // With no component to ask, the value stored under profileKey is used, with neverSeenDefault as
  // the fallback.
  return SignedPrefs::GetInt(value.profileKey, value.neverSeenDefault);
}

void GameMaster::InitAdSdk() {
  // The advert service keeps the callbacks and may run them after this object is destroyed. They
  // capture a Handle, which can be tested, where a captured this would dangle.
  Handle<GameMaster> self(this);
  RewardedAdCallbacks callbacks;
  callbacks.initialized = [] { spdlog::info("rewarded adverts: initialisation finished"); };
  callbacks.opened = [] { spdlog::debug("rewarded adverts: video opened"); };
  callbacks.clicked = [] { spdlog::debug("rewarded adverts: video clicked"); };
  callbacks.abandoned = [] { spdlog::debug("rewarded adverts: video abandoned"); };
  callbacks.notice = [](std::string_view notice) { spdlog::debug("rewarded adverts: {}", notice); };
  callbacks.rewardGranted = [self] {
    spdlog::debug("rewarded adverts: reward granted");
    // The handler is looked up when the reward arrives, so SetRewardedAdHandlers may be called
    // after this set-up. The test matters because calling an empty std::function throws.
    if (GameMaster* master = self.Get(); master && master->actionForSdkRewardDidGiven_) {
      master->actionForSdkRewardDidGiven_();
    }
  };
  callbacks.closed = [self] {
    spdlog::debug("rewarded adverts: video closed");
    if (GameMaster* master = self.Get(); master && master->actionForSdkRewardDidClose_) {
      master->actionForSdkRewardDidClose_();
    }
  };
  RewardedAdService& ads = *ServicesOf(engine()).rewardedAds;
  // Set before Initialize so that a notification raised during initialisation already has its
  // callback.
  ads.SetCallbacks(std::move(callbacks));
  spdlog::info("rewarded adverts: {}", ads.Initialize());
}

// Replaces both handlers together; an empty function switches that one off. Without a GameMaster
// the handlers are dropped, so they must be set again once one exists.
void GameMaster::SetRewardedAdHandlers(std::function<void()> granted, std::function<void()> closed) {
  GameMaster* master = staticScript();
  if (!master) return;
  master->actionForSdkRewardDidGiven_ = std::move(granted);
  master->actionForSdkRewardDidClose_ = std::move(closed);
}

void GameMaster::InitAttribution() {
  const ServiceSet& services = ServicesOf(engine());
  const Settings& settings = services.settings;
  AttributionService& attribution = *services.attribution;
  // The key and app id are handed over before Start, so tracking begins with its configuration in
  // place.
  attribution.SetDeveloperKey(settings.attributionDeveloperKey);
  attribution.SetDebugLogging(true);
  attribution.SetAppId(settings.appId);
  attribution.Start(settings.attributionDeveloperKey, gameObject().name());
}

void GameMaster::LogInToLeaderboards() {
  Handle<GameMaster> self(this);
  ServicesOf(engine()).leaderboards->SignIn([self](bool success, std::string displayName) {
    if (!success) {
      spdlog::info("leaderboards: sign-in failed");
      return;
    }
    spdlog::info("leaderboards: signed in as '{}'", displayName);
    // The answer may come after Retire, which empties signedPrefs_. Testing inCharge_ as well as
    // the Handle keeps the next line from using an empty optional.
    if (GameMaster* master = self.Get(); master && master->inCharge_) {
      // Stored before the move below, which would leave displayName without a dependable value.
      master->signedPrefs_->SetString(profile_keys::kUserNameLeaderboard.key, displayName);
      master->profile_.userNameLeaderboard = std::move(displayName);
    }
  });
}

// The board is a pointer to member, so the static callers can name a board without having an
// instance; the identifier is read from the GameMaster found here. A score reported while signed
// out is dropped, not queued for later.
void GameMaster::ReportScore(const std::string GameMaster::*board, std::int64_t score, std::string_view successLine,
                             std::string_view failureLine) {
  GameMaster* master = staticScript();
  if (!master) return;
  LeaderboardService& leaderboards = *ServicesOf(master->engine()).leaderboards;
  if (!leaderboards.signedIn()) return;
  // The lines are literals, so the callback may keep their views.
  leaderboards.ReportScore(master->*board, score, [successLine, failureLine](bool success) {
    spdlog::info("{}", success ? successLine : failureLine);
  });
}

void GameMaster::UpdateBestScore(int newScore) {
  ReportScore(&GameMaster::leaderboardID, newScore, "UpdateBestScore Reported score successfully",
              "UpdateBestScore Failed to report score ");
}

void GameMaster::UpdateTopLevel(int newLevel) {
  ReportScore(&GameMaster::leaderboardIDTopLevel, newLevel, "UpdateTopLevel Reported score successfully",
              "UpdateTopLevel Failed to report score");
}

void GameMaster::UpdateTopDuel(int newScore) {
  ReportScore(&GameMaster::leaderboardIDTopDuel, newScore, "UpdateTopDuel Reported score successfully",
              "UpdateTopDuel Failed to report score");
}

void GameMaster::ShowLeaderBoard() {
  if (GameMaster* master = staticScript()) ServicesOf(master->engine()).leaderboards->ShowLeaderboard(master->leaderboardID);
}

void GameMaster::LogEventAction(std::string_view funcName) {
  // Goes through CurrentEngine, so events are also logged while no GameMaster is in charge.
  if (Engine* engine = CurrentEngine()) ServicesOf(*engine).analytics->LogEvent(funcName);
}

void GameMaster::AttributionLogLevelUp(int level) {
  if (Engine* engine = CurrentEngine()) {
    // Event values travel as text, so level 12 is sent as "12".
    ServicesOf(*engine).attribution->LogEvent("LEVEL_UP", {{"Level", std::to_string(level)}});
  }
}

}  // namespace tarvolo
