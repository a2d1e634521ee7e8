// The outside services of one game instance and the settings they were made from, kept by
// its engine. The app puts the desktop implementations in before the first frame
// (InstallDesktopServices); tests put their doubles in (InstallScriptedServices); whatever is
// left out is the "not available" stand-in.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "services/settings.h"
#include "services/unavailable_services.h"

namespace tarvolo {

class ServiceSet : public EngineSystem {
 public:
  /// Reminders that come due while the game runs are shown then.
  void AfterUpdate(Engine& engine) override { notifications->DeliverDue(engine.clock().NowSeconds()); }

  Settings settings;
  std::unique_ptr<RemoteConfigService> remoteConfig = std::make_unique<UnavailableRemoteConfig>();
  std::unique_ptr<RewardedAdService> rewardedAds = std::make_unique<UnavailableRewardedAds>();
  std::unique_ptr<LeaderboardService> leaderboards = std::make_unique<UnavailableLeaderboards>();
  std::unique_ptr<AnalyticsService> analytics = std::make_unique<UnavailableAnalytics>();
  std::unique_ptr<AttributionService> attribution = std::make_unique<UnavailableAttribution>();
  std::unique_ptr<NotificationService> notifications = std::make_unique<UnavailableNotifications>();
};

/// The engine's services; the first call on an engine that has none installs the stand-ins.
inline ServiceSet& ServicesOf(Engine& engine) {
  if (ServiceSet* services = engine.GetSystem<ServiceSet>()) return *services;
  return engine.AddSystem<ServiceSet>();
}

}  // namespace tarvolo
