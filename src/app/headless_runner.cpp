/*
 * Plays the game without a window and reports the run as one line of JSON. RunHeadless claims the
 * data folder, builds the engine, attaches a bot if one is asked for and steps until a stop reason
 * comes back. A duel has its own stepping loop; other runs use StepUntilDone, which feeds the
 * tally that AddPlay later reads. The input source is cleared before returning, because the bots
 * are destroyed before the engine.
 */
#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "app/autoplay_bot.h"
#include "app/data_folder_lock.h"
#include "app/duel_autoplay.h"
#include "app/game_setup.h"
#include "app/paths.h"
#include "level/game_controller.h"
#include "level/level_probe.h"
#include "profile/game_master.h"
#include "services/scripted_services.h"
#include "services/service_set.h"

namespace tarvolo {

namespace {

// Why progress could not be saved at the end of the run, as the home screen's notice says it;
// null while saving works.
nlohmann::json SaveFaultName(SaveFault fault) {
  switch (fault) {
    case SaveFault::None: return nullptr;
    case SaveFault::DiskFull: return "disk_full";
    case SaveFault::ReadOnly: return "read_only";
    case SaveFault::Other: return "other";
  }
  return nullptr;
}

// "scene" is null both when no scene is active and when the active one has a negative build index.
nlohmann::json Summary(const Engine& engine, std::uint64_t seed, double wallSeconds, const GamePaths& paths) {
  const Scene* scene = engine.activeScene();
  return {
      {"frames", engine.time().frameCount},
      {"game_seconds", engine.time().time},
      {"wall_seconds", wallSeconds},
      {"seed", seed},
      {"scene", scene && scene->buildIndex() >= 0 ? nlohmann::json(scene->buildIndex()) : nlohmann::json()},
      {"data_dir", paths.dataDir.string()},
      {"save_fault", SaveFaultName(engine.store().saveFault())},
  };
}

// What the play came to, from the tally and the profile.
void AddPlay(nlohmann::json& summary, const Engine& engine, const PlayCounts& counts) {
  // There may be no level controller, hence the null test before its state is read; the score then
  // comes from the profile.
  const GameController* level = GameController::Of(engine);
  summary["levels_cleared"] = counts.levelsCleared;
  summary["level"] = GameMaster::UserLevel();
  // The running level's score; between levels the one the profile carries into the next.
  const bool running = level && level->gameState == GameController::kGameRunning;
  summary["score"] = running ? level->currScore : GameMaster::UserScore();
  summary["best_score"] = GameMaster::UserBestScore();
  summary["coins"] = GameMaster::UserCoin();
  summary["deaths"] = counts.deaths;
  summary["continues"] = counts.continues;
  summary["enemies_killed"] = counts.enemiesKilled;
  summary["bosses_killed"] = counts.bossesKilled;
  summary["shots"] = counts.shots;
  // The head shot count is optional, and an absent one is written as null rather than 0.
  summary["head_shots"] = counts.headShots ? nlohmann::json(*counts.headShots) : nlohmann::json();
  summary["levels_lost"] = counts.levelsLost;
  summary["time_outs"] = counts.timeOuts;
  summary["time_limit_used"] = counts.timeLimitUsed;
}

// With a number of levels or tries to play and no frame limit, the run takes what it takes.
long FrameLimit(const Options& options) {
  // An explicit --frames wins over the defaults below, even when it is 0. Without it, --autoplay
  // --levels 3 gets the largest long, so the level count or a standstill ends the run instead.
  if (options.frames) return *options.frames;
  if (!options.autoplay) return kDefaultHeadlessFrames;
  return options.levels || options.tries ? std::numeric_limits<long>::max() : kDefaultAutoplayFrames;
}

}  // namespace

std::string StepUntilDone(Engine& engine, PlayTally& tally, const RunLimits& limits) {
  const LevelProbe probe(engine);
  // The order of the checks decides which reason is reported when several hold after the same
  // frame: a broken asset comes first, the frame limit last. With a limit of 0 nothing is stepped
  // and the frame limit is the reason.
  for (long frame = 0; frame < limits.frames; ++frame) {
    engine.Step(kHeadlessFrameSeconds);
    tally.Observe(engine);
    if (const std::optional<std::string>& fault = engine.assetFault()) {
      return "an asset is missing or broken: " + *fault;
    }
    if (std::string reason = probe.stopReason(); !reason.empty()) return reason;
    // Tested before the level count, so with --tries 3 a third try that clears the level is
    // reported as cleared, not as three levels ended.
    if (limits.untilCleared && tally.counts().levelsCleared > 0) return "the level has been cleared";
    if (limits.levels && tally.counts().levelsEnded() >= *limits.levels) {
      return std::to_string(*limits.levels) + (*limits.levels == 1 ? " level has ended" : " levels have ended");
    }
    // The message carries the scene and both states, so that a stuck run can be understood from
    // its summary. A scene of -1 here can mean that none is active.
    if (limits.stillSeconds && tally.stillSeconds() >= *limits.stillSeconds) {
      const Scene* scene = engine.activeScene();
      return "nothing has happened for " + std::to_string(std::lround(tally.stillSeconds())) + " s (scene " +
             std::to_string(scene ? scene->buildIndex() : -1) + ", game state " + std::to_string(probe.gameState()) +
             ", player state " + std::to_string(probe.playerState()) + ")";
    }
  }
  return "the frame limit was reached";
}

int RunHeadless(const Options& options, std::ostream& out) {
  const GamePaths paths = ResolveGamePaths(options.dataDir, PathEnvironment::OfThisProcess());
  if (!CreateGamePaths(paths)) return 1;
  // The lock lives until this function returns. It is declared before the engine and so is
  // released after it, when the engine's store is already gone.
  const std::optional<DataFolderLock> lock = DataFolderLock::Take(paths.dataDir);
  if (!lock) return 1;
  const std::uint64_t seed = ChooseSeed(options);
  // This has to come before CreateGameEngine, which opens a store at this very path. The exit code
  // is 2 here, against 1 for a folder that cannot be made or locked and for a broken asset.
  if (options.startLevel && std::filesystem::exists(paths.dataDir / kProfileStoreFileName)) {
    spdlog::error("--start-level writes a profile of its own: {} has one already", paths.dataDir.string());
    return 2;
  }
  const long frames = FrameLimit(options);
  spdlog::info("headless run: {} frames, seed {}, data in {}{}", frames, seed, paths.dataDir.string(),
               options.autoplay ? ", the bot plays" : "");

  // The clock starts before the engine is built, so "wall_seconds" includes the setup as well as
  // the steps.
  const auto started = std::chrono::steady_clock::now();
  std::unique_ptr<Engine> engine = CreateGameEngine(seed, paths, options.roomServer);
  if (options.startLevel) ForgeProfileAtLevel(*engine, static_cast<int>(*options.startLevel), seed);
  const std::unique_ptr<AutoplayBot> bot =
      options.autoplay && !options.duel ? StartAutoplay(*engine, options, seed) : nullptr;
  const std::unique_ptr<DuelAutoplayBot> duelBot = options.duel ? StartDuelAutoplay(*engine) : nullptr;
  PlayTally tally;
  // --tries shares the level limit with --levels: --tries 3 sets levels to 3 and untilCleared to
  // true. The standstill limit applies to autoplay alone, since a game nobody plays may rightly
  // stand still.
  const RunLimits limits{
      .frames = frames,
      .levels = options.tries ? options.tries : options.levels,
      .untilCleared = options.tries.has_value(),
      .stillSeconds = options.autoplay ? std::optional<float>(kAutoplayStillSeconds) : std::nullopt,
  };
  // The duel loop does not take the tally, so after a duel AddPlay writes the counts the tally
  // started with.
  const std::string stopped =
      duelBot ? StepDuelUntilDone(*engine, *duelBot, frames) : StepUntilDone(*engine, tally, limits);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
  // A broken asset gives an error and exit code 1 with no summary, so stdout stays empty.
  if (const std::optional<std::string>& fault = engine->assetFault()) {
    engine->SetInputSource(nullptr);
    spdlog::error("the game cannot go on: {}", *fault);
    return 1;
  }

  nlohmann::json summary = Summary(*engine, seed, wall.count(), paths);
  summary["stopped"] = stopped;
  AddPlay(summary, *engine, tally.counts());
  if (duelBot) AddDuelSummary(summary, *duelBot);
  out << summary.dump() << std::endl;
  engine->SetInputSource(nullptr);
  return 0;
}

}  // namespace tarvolo
