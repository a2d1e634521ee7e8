#include "app/headless_runner.h"

#include <chrono>
#include <ostream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "app/game_setup.h"
#include "app/paths.h"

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

}  // namespace

int RunHeadless(const Options& options, std::ostream& out) {
  const GamePaths paths = ResolveGamePaths(options.dataDir, PathEnvironment::OfThisProcess());
  if (!CreateGamePaths(paths)) return 1;
  const std::uint64_t seed = ChooseSeed(options);
  const long frames = options.frames.value_or(kDefaultHeadlessFrames);
  spdlog::info("headless run: {} frames, seed {}, data in {}", frames, seed, paths.dataDir.string());

  const auto started = std::chrono::steady_clock::now();
  std::unique_ptr<Engine> engine = CreateGameEngine(seed, paths);
  for (long frame = 0; frame < frames; ++frame) engine->Step(kHeadlessFrameSeconds);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;

  out << Summary(*engine, seed, wall.count(), paths).dump() << std::endl;
  return 0;
}

}  // namespace tarvolo
