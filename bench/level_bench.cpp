// The busiest moment of a single-player level: a 7-shot volley hitting the enemy, with its
// blood in flight, against a quiet level frame. The level is the real one (its map, actors and
// panels), reached by the bot from a fresh profile, which then leaves the fight to the
// benchmark. Each iteration is one second of play (60 frames) from the tap; the counters are
// the mean frame's share of a 16.7 ms frame (frame_share), and the worst and the 99th
// percentile frame's (worst_share, p99_share), by the CPU time each frame took.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <spdlog/spdlog.h>

#include "app/autoplay_bot.h"
#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "app/paths.h"
#include "bench_ratio.h"
#include "frame_clock.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"
#include "level/gun_controller.h"
#include "level/player_controller.h"
#include "scratch_folder.h"

namespace tarvolo {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFramesPerIteration = 60;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr long kFramesToReachAFight = 60L * 60;
constexpr std::uint64_t kSeed = 7;

/// The real level with the character aiming at its first stop and an enemy at its post that
/// takes every hit without moving on, so each iteration sees the same fight.
class AimingLevel {
 public:
  AimingLevel() {
    spdlog::set_level(spdlog::level::warn);
    const GamePaths paths = ResolveGamePaths(folder_.path(), PathEnvironment::OfThisProcess());
    CreateGamePaths(paths);
    engine_ = CreateGameEngine(kSeed, paths);
    Options options;
    options.autoplay = true;
    options.seed = kSeed;
    const std::unique_ptr<AutoplayBot> bot = StartAutoplay(*engine_, options, kSeed);
    for (long frame = 0; frame < kFramesToReachAFight && !ready(); ++frame) engine_->Step(kFrameSeconds);
    engine_->SetInputSource(nullptr);  // the benchmark fires from here on
    if (!ready()) return;
    if (EnemyController* enemy = level()->scriptEnemy.Get()) {
      enemy->hp = 1 << 30;
      enemy->isHitDamage = true;    // already hit at this post: it stays there
      enemy->lockHitDamage = true;  // and does not stagger
    }
    if (GunController* gun = player()->scriptGunController.Get()) gun->SetGunParams(1, 7);
  }
  ~AimingLevel() { spdlog::set_level(spdlog::level::info); }

  GameController* level() const { return GameController::Of(*engine_); }
  bool ready() const {
    const GameController* controller = level();
    return controller && controller->playerState == GameController::kPlayerReadyToFire &&
           controller->enemyState == GameController::kEnemyWaiting && player();
  }
  PlayerController* player() const { return level() ? level()->scriptPlayer.Get() : nullptr; }
  Engine& engine() { return *engine_; }

  /// Removes what a volley left behind, so the next one starts from the same scene.
  void ClearDebris() {
    std::vector<GameObject*> spent;
    for (GameObject* root : engine_->activeScene()->rootObjects()) {
      const std::string& name = root->name();
      if (name == "Blood" || name == "Debris" || name == "WallImpact" || name.rfind("Bullet", 0) == 0) {
        spent.push_back(root);
      }
    }
    for (GameObject* object : spent) engine_->DestroyImmediate(object);
  }

  /// Steps the frames of one iteration, each timed by the CPU time it took.
  double RunTimed(std::vector<double>& frames) {
    double total = 0;
    for (int frame = 0; frame < kFramesPerIteration; ++frame) {
      const double started = bench::ThreadCpuSeconds();
      engine_->Step(kFrameSeconds);
      const double seconds = bench::ThreadCpuSeconds() - started;
      frames.push_back(seconds);
      total += seconds;
    }
    return total;
  }

 private:
  bench::ScratchFolder folder_;
  std::unique_ptr<Engine> engine_;
};

void ReportFrames(benchmark::State& state, std::vector<double> frames) {
  if (frames.empty()) return;
  double total = 0;
  for (double seconds : frames) total += seconds;
  std::sort(frames.begin(), frames.end());
  state.counters["frame_share"] = total / static_cast<double>(frames.size()) / kFrameBudgetSeconds;
  state.counters["p99_share"] = frames[frames.size() * 99 / 100] / kFrameBudgetSeconds;
  state.counters["worst_share"] = frames.back() / kFrameBudgetSeconds;
}

void BM_LevelVolleyOfSevenWithBlood(benchmark::State& state) {
  AimingLevel level;
  if (!level.ready()) {
    state.SkipWithError("the bot never reached a fight of the level");
    return;
  }
  std::vector<double> frames;
  for (auto _ : state) {
    level.player()->FireBullet();
    level.RunTimed(frames);
    state.PauseTiming();
    level.ClearDebris();
    state.ResumeTiming();
  }
  ReportFrames(state, std::move(frames));
}
BENCHMARK(BM_LevelVolleyOfSevenWithBlood)->Unit(benchmark::kMillisecond);

void BM_LevelQuietAiming(benchmark::State& state) {
  AimingLevel level;
  if (!level.ready()) {
    state.SkipWithError("the bot never reached a fight of the level");
    return;
  }
  std::vector<double> frames;
  for (auto _ : state) level.RunTimed(frames);
  ReportFrames(state, std::move(frames));
}
BENCHMARK(BM_LevelQuietAiming)->Unit(benchmark::kMillisecond);

const bool kVolleyRatio = bench::CompareToBaseline("a second of a 7-shot volley with blood against a quiet second",
                                                   "BM_LevelVolleyOfSevenWithBlood", "BM_LevelQuietAiming");

}  // namespace
}  // namespace tarvolo
