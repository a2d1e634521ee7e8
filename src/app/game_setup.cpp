#include "app/game_setup.h"

#include <random>

#include <spdlog/spdlog.h>

#include "duel/enet_network_client.h"
#include "engine/device_id.h"
#include "engine/sqlite_store.h"
#include "engine/system_clock.h"
#include "services/desktop_services.h"
#include "services/scripted_services.h"
#include "services/service_set.h"

namespace tarvolo {

std::uint64_t ChooseSeed(const Options& options) {
  if (options.seed) return *options.seed;
  std::random_device entropy;
  return (std::uint64_t{entropy()} << 32) | entropy();
}

std::unique_ptr<Engine> CreateGameEngine(std::uint64_t seed, const GamePaths& paths) {
  auto engine = std::make_unique<Engine>(seed);
  engine->SetStore(std::make_unique<SqliteStore>(paths.dataDir / kProfileStoreFileName));
  engine->SetClock(std::make_unique<SystemClock>());
  engine->SetDeviceId(LoadOrCreateDeviceId(paths.dataDir));
  engine->SetAssetRoot(AssetRoot().string());
  engine->SetDataDir(paths.dataDir.string());
  InstallDesktopServices(*engine, paths.dataDir, paths.configDir);
  const Settings& settings = ServicesOf(*engine).settings;
  engine->AddSystem<EnetNetworkClient>(settings.roomServerHost, settings.roomServerPort);
  InstallGame(*engine);
  if (engine->HasScene(kFirstSceneBuildIndex)) {
    engine->LoadScene(kFirstSceneBuildIndex);
  } else {
    spdlog::info("no scene {} is registered yet: the world stays empty", kFirstSceneBuildIndex);
  }
  return engine;
}

std::unique_ptr<AutoplayBot> StartAutoplay(Engine& engine, const Options& options, std::uint64_t seed) {
  ServicesOf(engine).rewardedAds = std::make_unique<ScriptedRewardedAds>();
  const AutoplaySettings settings{static_cast<float>(options.reactionMs) / 1000.0f,
                                  static_cast<float>(options.missRate), seed};
  auto bot = std::make_unique<AutoplayBot>(engine, settings);
  engine.SetInputSource(bot.get());
  return bot;
}

}  // namespace tarvolo
