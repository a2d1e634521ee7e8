// Stand-ins for the outside services where the build has none: each answers "not available"
// and logs it, so start-up and every caller run through as they would offline.
#pragma once

#include <spdlog/spdlog.h>

#include "services/analytics_service.h"
#include "services/attribution_service.h"
#include "services/leaderboard_service.h"
#include "services/notification_service.h"
#include "services/remote_config_service.h"
#include "services/rewarded_ad_service.h"

namespace tarvolo {

// Answers the dependency check and the fetch with a failure before returning, so a caller that
// goes on from its callback is not left waiting. An empty callback is allowed.
class UnavailableRemoteConfig : public RemoteConfigService {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
    spdlog::info("remote configuration not available");
    if (done) done(DependencyStatus::UnavailableMissing);
  }
  void SetDefaults(const std::map<std::string, std::int64_t>& /*defaults*/) override {}
  void Fetch(std::chrono::seconds /*cacheExpiration*/, std::function<void(FetchOutcome)> done) override {
    if (done) done(FetchOutcome::Faulted);
  }
  LastFetchStatus lastFetchStatus() const override { return LastFetchStatus::Failure; }
  void ActivateFetched() override {}
  // Empty whatever the key: SetDefaults drops what it is given, so the defaults do not come back
  // from here and the caller has to cope with an empty text.
  std::string GetValue(std::string_view /*key*/) const override { return {}; }
};

// Drops the callbacks it is given, so ShowRewardedVideo ends in a log line and no callback
// follows. Callers have to go by IsRewardedVideoReady, not wait for an advert to close.
class UnavailableRewardedAds : public RewardedAdService {
 public:
  void SetCallbacks(RewardedAdCallbacks /*callbacks*/) override {}
  std::string Initialize() override { return "rewarded adverts not available"; }
  bool IsRewardedVideoReady() const override { return false; }
  void ShowRewardedVideo(std::string_view placement) override {
    spdlog::info("rewarded adverts not available: nothing shown at '{}'", placement);
  }
};

// Keeps signedIn false for good and answers false to sign-ins and score reports within the call,
// so code that continues in the callback still runs.
class UnavailableLeaderboards : public LeaderboardService {
 public:
  void Activate() override { spdlog::info("leaderboards not available"); }
  void SignIn(std::function<void(bool, std::string)> done) override {
    if (done) done(false, {});
  }
  bool signedIn() const override { return false; }
  void ReportScore(std::string_view /*boardId*/, std::int64_t /*score*/, std::function<void(bool)> done) override {
    if (done) done(false);
  }
  void ShowLeaderboard(std::string_view /*boardId*/) override { spdlog::info("leaderboards not available"); }
};

// Logs at debug level, so frequent events stay out of a log kept at info.
class UnavailableAnalytics : public AnalyticsService {
 public:
  void LogEvent(std::string_view name) override { spdlog::debug("analytics not available: event {}", name); }
};

// Takes the key, the identifier and the callback object's name without keeping them; the object
// named to Start is not told anything.
class UnavailableAttribution : public AttributionService {
 public:
  void SetDeveloperKey(std::string_view /*developerKey*/) override {}
  void SetDebugLogging(bool /*enabled*/) override {}
  void SetAppId(std::string_view /*appId*/) override {}
  void Start(std::string_view /*developerKey*/, std::string_view /*callbackObject*/) override {
    spdlog::info("attribution not available");
  }
  void LogEvent(std::string_view name, const std::map<std::string, std::string>& /*values*/) override {
    spdlog::debug("attribution not available: event {}", name);
  }
};

// Nothing scheduled is remembered, so CancelAll has nothing to clear. DeliverDue, which ServiceSet
// calls after each update, is not overridden here and runs as the base class has it.
class UnavailableNotifications : public NotificationService {
 public:
  void Schedule(const LocalNotification& notification) override {
    spdlog::debug("local notifications not available: '{}' not scheduled", notification.text);
  }
  void CancelAll() override {}
};

}  // namespace tarvolo
