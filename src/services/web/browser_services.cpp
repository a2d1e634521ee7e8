/*
 * Puts working adverts, analytics and attribution into the engine's ServiceSet, and leaves its
 * other services as they are.
 */
#include "services/web/browser_services.h"

#include <spdlog/spdlog.h>

#include <filesystem>

#include "services/advert_overlay.h"
#include "services/json_lines_reports.h"
#include "services/service_set.h"

namespace tarvolo {

void InstallBrowserServices(Engine& engine) {
  ServiceSet& services = ServicesOf(engine);
  const std::filesystem::path dataDir = engine.dataDir();
  // Reads the flag from the settings already in the ServiceSet, so they have to be filled in
  // before this call; otherwise the default, true, applies.
  services.rewardedAds = std::make_unique<OverlayRewardedAds>(engine, services.settings.advertVideoReady);
  services.analytics = std::make_unique<JsonLinesAnalytics>(engine, dataDir / kAnalyticsFileName);
  services.attribution = std::make_unique<JsonLinesAttribution>(engine, dataDir / kAttributionFileName);
  spdlog::info("local notifications are not available in the browser: reminders are not scheduled");
}

}  // namespace tarvolo
