/*
 * Builds a ready engine from the chosen options and, for bot runs, prepares the profile and the
 * player. CreateGameEngine installs store, clock, device identifier, folders and services before
 * the game's scenes, then asks for the first one. ForgeProfileAtLevel and StartAutoplay work on
 * the finished engine, the first through its signed preferences, the second through its services
 * and input source.
 */
#include "app/game_setup.h"

#include <random>

#include <spdlog/spdlog.h>

#include "duel/enet_network_client.h"
#include "engine/device_id.h"
#include "engine/sqlite_store.h"
#include "engine/system_clock.h"
#include "level/level_end_rules.h"
#include "level/scoring_tables.h"
#include "profile/profile_data.h"
#include "profile/signed_prefs.h"
#include "services/desktop_services.h"
#include "services/scripted_services.h"
#include "services/service_set.h"

namespace tarvolo {

namespace {

/// Where the profile keeps the map of the level it has come to.
constexpr std::string_view kStoredMapKey = "curr_map";

}  // namespace

std::uint64_t ChooseSeed(const Options& options) {
  if (options.seed) return *options.seed;
  std::random_device entropy;
  // One draw gives 32 bits on the usual platforms, so two of them fill the upper and lower halves
  // of the seed.
  return (std::uint64_t{entropy()} << 32) | entropy();
}

std::unique_ptr<Engine> CreateGameEngine(std::uint64_t seed, const GamePaths& paths,
                                         const std::optional<RoomServerAddress>& roomServer) {
  auto engine = std::make_unique<Engine>(seed);
  engine->SetStore(std::make_unique<SqliteStore>(paths.dataDir / kProfileStoreFileName));
  engine->SetClock(std::make_unique<SystemClock>());
  engine->SetDeviceId(LoadOrCreateDeviceId(paths.dataDir));
  engine->SetAssetRoot(AssetRoot().string());
  engine->SetDataDir(paths.dataDir.string());
  InstallDesktopServices(*engine, paths.dataDir, paths.configDir);
  Settings& settings = ServicesOf(*engine).settings;
  // The override has to be in the settings before the network client is added below, because the
  // client takes its host and port from them at construction.
  if (roomServer) {
    settings.roomServerHost = roomServer->host;
    settings.roomServerPort = roomServer->port;
  }
  engine->AddSystem<EnetNetworkClient>(settings.roomServerHost, settings.roomServerPort);
  InstallGame(*engine);
  // This test has to follow InstallGame, which registers the scenes.
  if (engine->HasScene(kFirstSceneBuildIndex)) {
    engine->LoadScene(kFirstSceneBuildIndex);
  } else {
    spdlog::info("no scene {} is registered yet: the world stays empty", kFirstSceneBuildIndex);
  }
  return engine;
}

void ForgeProfileAtLevel(Engine& engine, int level, std::uint64_t seed) {
  const SignedPrefs::Installation prefs(engine);
  prefs.SetInt(profile_keys::kUserLevel.key, level);
  // At level 1 the level number alone is written; the map and the schedule begin with level 2.
  if (level <= 1) return;
  Random random(seed);
  prefs.SetInt(kStoredMapKey, MapIdForNewLevel(level, random));
  RequirementSchedule schedule;
  // Each schedule follows from the one before, so the level-ups are replayed in order: level 4
  // takes three steps, for 2, 3 and 4. The map above is picked with the same generator, so
  // swapping the two could change what a seed gives.
  for (int newLevel = 2; newLevel <= level; ++newLevel) schedule = AdvanceRequirementSchedule(schedule, newLevel, random);
  prefs.SetInt(profile_keys::kRequireHeadshotLevel.key, schedule.headshotLevel);
  prefs.SetInt(profile_keys::kRequireHeadshotLevelValue.key, schedule.headshotValue);
  prefs.SetInt(profile_keys::kRequireTimeoutLevel.key, schedule.timeoutLevel);
  prefs.SetInt(profile_keys::kRequireTimeoutLevelValue.key, schedule.timeoutValue);
}

AutoplaySettings AutoplaySettingsOf(const Options& options, std::uint64_t seed) {
  AutoplaySettings settings = PlayerModel(options.player.value_or("perfect")).value_or(AutoplaySettings{});
  // Zero keeps the player model's reaction time and miss rate. The timing error is optional
  // instead, so an explicit 0 does replace the model's. 250 ms becomes 0.25 s.
  if (options.reactionMs > 0) settings.reactionSeconds = static_cast<float>(options.reactionMs) / 1000.0f;
  if (options.missRate > 0) settings.missRate = static_cast<float>(options.missRate);
  if (options.timingSdMs) settings.timingSdSeconds = static_cast<float>(*options.timingSdMs) / 1000.0f;
  if (options.aim) settings.aim = AimPointNamed(*options.aim).value_or(settings.aim);
  settings.seed = seed;
  return settings;
}

std::unique_ptr<AutoplayBot> StartAutoplay(Engine& engine, const Options& options, std::uint64_t seed) {
  ServicesOf(engine).rewardedAds = std::make_unique<ScriptedRewardedAds>();
  auto bot = std::make_unique<AutoplayBot>(engine, AutoplaySettingsOf(options, seed));
  engine.SetInputSource(bot.get());
  return bot;
}

}  // namespace tarvolo
