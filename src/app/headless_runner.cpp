#include "app/headless_runner.h"

#include <chrono>
#include <ostream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "app/autoplay_bot.h"
#include "app/game_setup.h"
#include "app/paths.h"
#include "level/game_controller.h"
#include "level/level_probe.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

nlohmann::json Summary(const Engine& engine, std::uint64_t seed, double wallSeconds, const GamePaths& paths) {
  const Scene* scene = engine.activeScene();
  return {
      {"frames", engine.time().frameCount},
      {"game_seconds", engine.time().time},
      {"wall_seconds", wallSeconds},
      {"seed", seed},
      {"scene", scene && scene->buildIndex() >= 0 ? nlohmann::json(scene->buildIndex()) : nlohmann::json()},
      {"data_dir", paths.dataDir.string()},
  };
}

// What the play came to, from the tally and the profile.
void AddPlay(nlohmann::json& summary, const Engine& engine, const PlayCounts& counts) {
  const GameController* level = GameController::Of(engine);
  summary["levels_cleared"] = counts.levelsCleared;
  summary["level"] = GameMaster::UserLevel();
  summary["score"] = level ? level->currScore : GameMaster::UserScore();
  summary["best_score"] = GameMaster::UserBestScore();
  summary["coins"] = GameMaster::UserCoin();
  summary["deaths"] = counts.deaths;
  summary["continues"] = counts.continues;
  summary["enemies_killed"] = counts.enemiesKilled;
  summary["bosses_killed"] = counts.bossesKilled;
  summary["shots"] = counts.shots;
  summary["head_shots"] = counts.headShots ? nlohmann::json(*counts.headShots) : nlohmann::json();
}

AutoplaySettings AutoplaySettingsOf(const Options& options, std::uint64_t seed) {
  return {static_cast<float>(options.reactionMs) / 1000.0f, static_cast<float>(options.missRate), seed};
}

}  // namespace

std::string StepUntilDone(Engine& engine, PlayTally& tally, long frames, std::optional<long> levels) {
  const LevelProbe probe(engine);
  for (long frame = 0; frame < frames; ++frame) {
    engine.Step(kHeadlessFrameSeconds);
    tally.Observe(engine);
    if (std::string reason = probe.stopReason(); !reason.empty()) return reason;
    if (levels && tally.counts().levelsEnded() >= *levels) {
      return std::to_string(*levels) + (*levels == 1 ? " level has ended" : " levels have ended");
    }
  }
  return "the frame limit was reached";
}

int RunHeadless(const Options& options, std::ostream& out) {
  const GamePaths paths = ResolveGamePaths(options.dataDir, PathEnvironment::OfThisProcess());
  if (!CreateGamePaths(paths)) return 1;
  const std::uint64_t seed = ChooseSeed(options);
  const long frames = options.frames.value_or(options.autoplay ? kDefaultAutoplayFrames : kDefaultHeadlessFrames);
  spdlog::info("headless run: {} frames, seed {}, data in {}{}", frames, seed, paths.dataDir.string(),
               options.autoplay ? ", the bot plays" : "");

  const auto started = std::chrono::steady_clock::now();
  std::unique_ptr<Engine> engine = CreateGameEngine(seed, paths);
  std::optional<AutoplayBot> bot;
  if (options.autoplay) {
    bot.emplace(*engine, AutoplaySettingsOf(options, seed));
    engine->SetInputSource(&*bot);
  }
  PlayTally tally;
  const std::string stopped = StepUntilDone(*engine, tally, frames, options.levels);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;

  nlohmann::json summary = Summary(*engine, seed, wall.count(), paths);
  summary["stopped"] = stopped;
  AddPlay(summary, *engine, tally.counts());
  out << summary.dump() << std::endl;
  engine->SetInputSource(nullptr);
  return 0;
}

}  // namespace tarvolo
