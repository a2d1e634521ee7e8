// Scripted doubles of the outside services, for tests: each does what the test sets up,
// records what the game asked of it and answers on the calling thread at once (a video
// plays until the test ends it). InstallScriptedServices puts one of each into an engine.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "services/service_set.h"

namespace tarvolo {

// Values move through three maps: Fetch copies remoteValues into `fetched`, ActivateFetched copies
// that into `active`, and GetValue looks in `active` before `defaults`. A fetch without an
// activation therefore changes no answer.
class ScriptedRemoteConfig : public RemoteConfigService {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
    ++dependencyChecks;
    if (done) done(dependencyStatus);
  }
  void SetDefaults(const std::map<std::string, std::int64_t>& values) override {
    // Cleared first, so a second call replaces the earlier defaults instead of merging with them.
    defaults.clear();
    for (const auto& [key, value] : values) defaults[key] = std::to_string(value);
  }
  /// Brings `remoteValues` with a Completed outcome; the other outcomes bring nothing.
  void Fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchOutcome)> done) override {
    ++fetches;
    lastCacheExpiration = cacheExpiration;
    // A copy as of this call: a test that edits remoteValues afterwards needs another Fetch to
    // bring the change in.
    if (fetchOutcome == FetchOutcome::Completed) fetched = remoteValues;
    // Set before `done` runs, so a callback that reads lastFetchStatus sees this fetch. A canceled
    // fetch gives Pending even after an earlier success.
    fetchStatus = fetchOutcome == FetchOutcome::Completed ? LastFetchStatus::Success
                  : fetchOutcome == FetchOutcome::Faulted ? LastFetchStatus::Failure
                                                          : LastFetchStatus::Pending;
    if (done) done(fetchOutcome);
  }
  LastFetchStatus lastFetchStatus() const override { return fetchStatus; }
  // Replaces the whole map, so a key missing from the latest fetched values falls back to its
  // default.
  void ActivateFetched() override { active = fetched; }
  std::string GetValue(std::string_view key) const override {
    if (auto found = active.find(std::string(key)); found != active.end()) return found->second;
    if (auto found = defaults.find(std::string(key)); found != defaults.end()) return found->second;
    // An unknown key gives empty text, which RemoteConfigController::GetInt treats as not a whole
    // number.
    return {};
  }

  // The script.
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  FetchOutcome fetchOutcome = FetchOutcome::Completed;
  std::map<std::string, std::string> remoteValues;
  // What happened.
  int dependencyChecks = 0;
  int fetches = 0;
  std::chrono::seconds lastCacheExpiration{0};
  LastFetchStatus fetchStatus = LastFetchStatus::Pending;
  std::map<std::string, std::string> defaults, fetched, active;
};

// ShowRewardedVideo only marks a video as playing. The test then moves it on with WatchToEnd,
// CloseEarly, or Grant and Close separately, and these run the callbacks on the test's own thread.
class ScriptedRewardedAds : public RewardedAdService {
 public:
  void SetCallbacks(RewardedAdCallbacks set) override { callbacks = std::move(set); }
  std::string Initialize() override { return "scripted adverts"; }
  // A playing video hides readiness, so a second request made meanwhile is turned down by the free
  // function ShowRewardedVideo.
  bool IsRewardedVideoReady() const override { return videoReady && !playing; }
  void ShowRewardedVideo(std::string_view placement) override {
    shownPlacements.emplace_back(placement);
    playing = true;
  }

  /// The player watches the playing video to its end and closes it.
  void WatchToEnd() {
    // The grant has to come first: Close clears `playing`, and Grant does nothing without it.
    Grant();
    Close();
  }
  /// The player closes the playing video before its reward.
  void CloseEarly() { Close(); }
  // Leaves the video playing, so calling it twice before Close grants twice.
  void Grant() {
    if (playing && callbacks.rewardGranted) callbacks.rewardGranted();
  }
  void Close() {
    if (!playing) return;
    // Cleared before the callback, so a `closed` handler can start another video at once and its
    // `playing` flag is not overwritten on return.
    playing = false;
    if (callbacks.closed) callbacks.closed();
  }

  // Showing a video does not use this up; it stays as the test set it.
  bool videoReady = true;
  bool playing = false;
  std::vector<std::string> shownPlacements;
  RewardedAdCallbacks callbacks;
};

// Sign-in and score reports answer as the success flags say at the moment of the call, so a test
// can change them between calls.
class ScriptedLeaderboards : public LeaderboardService {
 public:
  void Activate() override { activated = true; }
  void SignIn(std::function<void(bool, std::string)> done) override {
    ++signIns;
    // Follows the latest attempt: a failed sign-in after a successful one leaves the player signed
    // out.
    signedIn_ = signInSucceeds;
    if (done) done(signInSucceeds, signInSucceeds ? displayName : std::string());
  }
  bool signedIn() const override { return signedIn_; }
  void ReportScore(std::string_view boardId, std::int64_t score, std::function<void(bool)> done) override {
    // Recorded whatever reportSucceeds says and whether or not anyone is signed in, so a refused
    // score is listed too.
    reported.emplace_back(std::string(boardId), score);
    if (done) done(reportSucceeds);
  }
  void ShowLeaderboard(std::string_view boardId) override { shownBoards.emplace_back(boardId); }

  bool signInSucceeds = true;
  std::string displayName = "Ana";
  bool reportSucceeds = true;
  bool activated = false;
  int signIns = 0;
  std::vector<std::pair<std::string, std::int64_t>> reported;
  std::vector<std::string> shownBoards;

 private:
  bool signedIn_ = false;
};

class RecordingAnalytics : public AnalyticsService {
 public:
  void LogEvent(std::string_view name) override { events.emplace_back(name); }
  std::vector<std::string> events;
};

class RecordingAttribution : public AttributionService {
 public:
  // Comparable as a whole, so a test can match the name and all values of an event in one check.
  struct Event {
    std::string name;
    std::map<std::string, std::string> values;
    bool operator==(const Event&) const = default;
  };
  void SetDeveloperKey(std::string_view key) override { developerKey = key; }
  void SetDebugLogging(bool enabled) override { debugLogging = enabled; }
  void SetAppId(std::string_view id) override { appId = id; }
  // The key passed here is ignored; `developerKey` holds only what SetDeveloperKey received.
  void Start(std::string_view /*developerKey*/, std::string_view object) override {
    started = true;
    callbackObject = object;
  }
  void LogEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
    events.push_back({std::string(name), values});
  }

  std::string developerKey, appId, callbackObject;
  bool debugLogging = false;
  bool started = false;
  std::vector<Event> events;
};

class RecordingNotifications : public NotificationService {
 public:
  void Schedule(const LocalNotification& notification) override { pending.push_back(notification); }
  // Leaves in `pending` only what is scheduled after the latest cancel. The count rises even when
  // there was nothing to clear.
  void CancelAll() override {
    pending.clear();
    ++cancels;
  }
  std::vector<LocalNotification> pending;
  int cancels = 0;
};

/// The doubles installed by InstallScriptedServices; the engine owns them.
struct ScriptedServices {
  // These pointers own nothing. Installing again on the same engine replaces the doubles, so
  // pointers from the earlier install must not be used afterwards.
  ScriptedRemoteConfig* remoteConfig = nullptr;
  ScriptedRewardedAds* rewardedAds = nullptr;
  ScriptedLeaderboards* leaderboards = nullptr;
  RecordingAnalytics* analytics = nullptr;
  RecordingAttribution* attribution = nullptr;
  RecordingNotifications* notifications = nullptr;
};

namespace detail {
/// A fresh double for the service set to own, with `watcher` left pointing at it.
template <class Double>
std::unique_ptr<Double> MakeWatched(Double*& watcher) {
  auto owned = std::make_unique<Double>();
  // Taken before ownership goes to the caller; the object itself does not move, so the pointer
  // stays valid.
  watcher = owned.get();
  return owned;
}
}  // namespace detail

/// Replaces every outside service of `engine` by a fresh double.
inline ScriptedServices InstallScriptedServices(Engine& engine) {
  ServiceSet& services = ServicesOf(engine);
  ScriptedServices doubles;
  // The type of double to build is deduced from the pointer field, so a new service needs a field
  // in ScriptedServices and one line here.
  services.remoteConfig = detail::MakeWatched(doubles.remoteConfig);
  services.rewardedAds = detail::MakeWatched(doubles.rewardedAds);
  services.leaderboards = detail::MakeWatched(doubles.leaderboards);
  services.analytics = detail::MakeWatched(doubles.analytics);
  services.attribution = detail::MakeWatched(doubles.attribution);
  services.notifications = detail::MakeWatched(doubles.notifications);
  return doubles;
}

}  // namespace tarvolo
