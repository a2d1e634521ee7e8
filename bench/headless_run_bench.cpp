// A real headless run: the bot plays twenty levels of the real content with the real panels,
// from a fresh profile, as `tarvolo --headless --autoplay --levels 20` does. Each iteration is
// the whole run; every frame is timed on its own.
//   speed        game seconds per wall second of the frames (the bot's speed over real time);
//                speed_cpu the same per second of the frames' CPU time
//   worst, p99   the dearest frame and the 99th percentile, as shares of a 16.7 ms frame, by
//                the CPU time each frame took (a busy machine's waits for a core left out)
//   over_tenth   how many frames cost more than a tenth of a 16.7 ms frame
// The first frame builds the game (the start-up, which has a goal of its own) and is left out.
// The profile lives in a scratch folder (memory-backed where there is one), so the disk's
// flushes of the profile store do not count as simulation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <spdlog/spdlog.h>

#include "app/autoplay_bot.h"
#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "app/paths.h"
#include "bench_ratio.h"
#include "frame_clock.h"
#include "scratch_folder.h"
#include "level/level_probe.h"

namespace tarvolo {
namespace {

constexpr long kLevels = 20;
constexpr std::uint64_t kSeed = 7;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

struct RunFrames {
  std::vector<double> cpuSeconds;  // of every frame but the first
  double wallSeconds = 0;          // of the same frames
  double gameSeconds = 0;
  long levelsEnded = 0;
};

RunFrames PlayTwentyLevels() {
  bench::ScratchFolder folder;
  const GamePaths paths = ResolveGamePaths(folder.path(), PathEnvironment::OfThisProcess());
  CreateGamePaths(paths);
  Options options;
  options.headless = true;
  options.autoplay = true;
  options.seed = kSeed;
  options.levels = kLevels;

  RunFrames run;
  std::unique_ptr<Engine> engine = CreateGameEngine(kSeed, paths);
  const std::unique_ptr<AutoplayBot> bot = StartAutoplay(*engine, options, kSeed);
  PlayTally tally;
  const LevelProbe probe(*engine);
  engine->Step(kHeadlessFrameSeconds);
  const float startTime = engine->time().time;
  for (long frame = 1; frame < kDefaultAutoplayFrames && tally.counts().levelsEnded() < kLevels; ++frame) {
    const auto started = std::chrono::steady_clock::now();
    const double cpuStarted = bench::ThreadCpuSeconds();
    engine->Step(kHeadlessFrameSeconds);
    run.cpuSeconds.push_back(bench::ThreadCpuSeconds() - cpuStarted);
    run.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    tally.Observe(*engine);
    if (!probe.stopReason().empty() || tally.stillSeconds() >= kAutoplayStillSeconds) break;
  }
  run.gameSeconds = engine->time().time - startTime;
  run.levelsEnded = tally.counts().levelsEnded();
  engine->SetInputSource(nullptr);
  return run;
}

void BM_HeadlessTwentyLevels(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  RunFrames run;
  for (auto _ : state) run = PlayTwentyLevels();
  spdlog::set_level(spdlog::level::info);
  if (run.levelsEnded < kLevels || run.cpuSeconds.empty()) {
    state.SkipWithError("the bot did not get through the levels");
    return;
  }
  double total = 0;
  for (double seconds : run.cpuSeconds) total += seconds;
  std::vector<double> sorted = run.cpuSeconds;
  std::sort(sorted.begin(), sorted.end());
  const double worst = sorted.back();
  const double p99 = sorted[sorted.size() * 99 / 100];
  const double speed = run.gameSeconds / run.wallSeconds;
  state.counters["frames"] = static_cast<double>(sorted.size());
  state.counters["speed"] = speed;
  state.counters["speed_cpu"] = run.gameSeconds / total;  // by the frames' CPU time, for a busy machine
  state.counters["mean_share"] = total / static_cast<double>(sorted.size()) / kFrameBudgetSeconds;
  state.counters["p99_share"] = p99 / kFrameBudgetSeconds;
  state.counters["worst_share"] = worst / kFrameBudgetSeconds;
  state.counters["over_tenth"] = static_cast<double>(
      std::count_if(sorted.begin(), sorted.end(), [](double seconds) { return seconds > 0.1 * kFrameBudgetSeconds; }));
  bench::ReportFigure("bot speed over 20 levels, game seconds per wall second", speed, ">= 2000");
  bench::ReportFigure("worst frame of 20 levels, share of a 16.7 ms frame", worst / kFrameBudgetSeconds, "<= 0.10");
  bench::ReportFigure("99th percentile frame of 20 levels, share of a 16.7 ms frame", p99 / kFrameBudgetSeconds,
                      "<= 0.01");
}
BENCHMARK(BM_HeadlessTwentyLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tarvolo
