/*
 * Fills the engine's service set with the desktop implementations. The settings are loaded first,
 * because the remote configuration, the adverts and the leaderboards are built from them; the
 * reports and reminders need only the engine and a file in the data folder.
 */
#include "services/desktop_services.h"

#include "services/advert_overlay.h"
#include "services/curl_remote_config.h"
#include "services/file_notifications.h"
#include "services/json_lines_reports.h"
#include "services/service_set.h"
#include "services/server_leaderboards.h"

namespace tarvolo {

void InstallDesktopServices(Engine& engine, const std::filesystem::path& dataDir,
                            const std::filesystem::path& configDir) {
  ServiceSet& services = ServicesOf(engine);
  services.settings = LoadSettings(configDir / kSettingsFileName);
  // A reference to the settings just stored in the set, not a copy, so the assignment above has to
  // come first.
  const Settings& settings = services.settings;
  services.remoteConfig =
      std::make_unique<CurlRemoteConfig>(engine, settings.remoteConfigUrl, dataDir / kRemoteConfigCacheFileName);
  services.rewardedAds = std::make_unique<OverlayRewardedAds>(engine, settings.advertVideoReady);
  services.leaderboards = std::make_unique<ServerLeaderboards>(engine, dataDir, settings);
  services.analytics = std::make_unique<JsonLinesAnalytics>(engine, dataDir / kAnalyticsFileName);
  services.attribution = std::make_unique<JsonLinesAttribution>(engine, dataDir / kAttributionFileName);
  // The constructor already loads the file and compares fire times with the engine's clock, so the
  // clock must be usable by now.
  services.notifications = std::make_unique<FileNotifications>(engine, dataDir / kNotificationsFileName, ShowOnDesktop);
}

}  // namespace tarvolo
