#include "app/web/browser_game.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <random>

#include "app/game_install.h"
#include "duel/web/websocket_network_client.h"
#include "engine/device_id.h"
#include "engine/system_clock.h"
#include "engine/web/local_storage_store.h"
#include "profile/loading_home_scene.h"
#include "services/service_set.h"
#include "services/web/browser_services.h"

namespace tarvolo {

namespace {

constexpr const char* kDeviceIdKey = "device_id";

/// The installation's identifier, kept in the page's storage beside the profile: every check
/// value of the profile depends on it, so it must outlive the session as the profile does.
std::string BrowserDeviceId() {
  LocalStorageStore store("tarvolo/");
  std::string id = store.GetString(kDeviceIdKey);
  const bool valid = id.size() == kDeviceIdLength && id.find_first_not_of("0123456789abcdef") == std::string::npos;
  if (valid) return id;
  std::random_device entropy;
  static constexpr char kHexDigits[] = "0123456789abcdef";
  id.clear();
  for (std::size_t digit = 0; digit < kDeviceIdLength; ++digit) id += kHexDigits[entropy() & 0x0f];
  store.SetString(kDeviceIdKey, id);
  return id;
}

}  // namespace

std::unique_ptr<Engine> CreateBrowserGameEngine(std::uint64_t seed) {
  std::error_code ignored;
  std::filesystem::create_directories(kBrowserDataDir, ignored);
  auto engine = std::make_unique<Engine>(seed);
  engine->SetStore(std::make_unique<LocalStorageStore>());
  engine->SetClock(std::make_unique<SystemClock>());
  engine->SetDeviceId(BrowserDeviceId());
  engine->SetAssetRoot(kBrowserAssetRoot);
  engine->SetDataDir(kBrowserDataDir);
  InstallBrowserServices(*engine);
  // The duel's server: the page's ?room=HOST:PORT, else the page's own host on the settings' port.
  engine->AddSystem<WebSocketNetworkClient>(
      WebSocketNetworkClient::PageRoomServerUrl(ServicesOf(*engine).settings.roomServerPort));
  InstallGame(*engine);
  engine->LoadScene(0);  // the loading scene
  return engine;
}

}  // namespace tarvolo
