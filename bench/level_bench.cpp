// The busiest moment of a single-player level: a 7-shot volley hitting the enemy, with its
// blood in flight, against a quiet level frame. Each iteration is one second of play (60
// frames) from the tap; the counter frame_share is the mean frame's share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <spdlog/spdlog.h>

#include "../tests/level/level_scene.h"
#include "bench_ratio.h"
#include "engine/clock.h"
#include "profile/game_master.h"

namespace tarvolo {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFramesPerIteration = 60;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

/// A level with the character aiming at its first stop and an enemy at its post that takes
/// every hit without moving on, so each iteration sees the same fight.
class AimingLevel {
 public:
  AimingLevel() {
    spdlog::set_level(spdlog::level::warn);
    engine_.SetClock(std::make_unique<FixedClock>(63845229600));
    engine_.SetAssetRoot(TARVOLO_ASSET_DIR);
    engine_.CreateObject("GameMaster")->AddComponent<GameMaster>();
    testing::RegisterTestLevelTemplates(engine_);
    GameMaster::SetUserLevel(20);
    scene_ = testing::BuildTestLevelScene(engine_);
    engine_.Step(kFrameSeconds);
    scene_.controller->OnClickStart();
    for (int frame = 0; frame < 600 && !ready(); ++frame) engine_.Step(kFrameSeconds);
    if (EnemyController* enemy = scene_.controller->scriptEnemy.Get()) {
      enemy->hp = 1 << 30;
      enemy->isHitDamage = true;    // already hit at this post: it stays there
      enemy->lockHitDamage = true;  // and does not stagger
    }
    if (GunController* gun = player()->scriptGunController.Get()) gun->SetGunParams(1, 7);
  }

  bool ready() const {
    return scene_.controller->playerState == GameController::kPlayerReadyToFire &&
           scene_.controller->enemyState == GameController::kEnemyWaiting;
  }
  PlayerController* player() const { return scene_.controller->scriptPlayer.Get(); }
  Engine& engine() { return engine_; }

  /// Removes what a volley left behind, so the next one starts from the same scene.
  void ClearDebris() {
    std::vector<GameObject*> spent;
    for (GameObject* root : engine_.activeScene()->rootObjects()) {
      if (root->name() == "Piece" || root->name() == "Bullet") spent.push_back(root);
    }
    for (GameObject* object : spent) engine_.DestroyImmediate(object);
  }

 private:
  Engine engine_;
  testing::TestLevelScene scene_;
};

void ReportFrameShare(benchmark::State& state, double seconds) {
  const double perFrame = seconds / static_cast<double>(state.iterations() * kFramesPerIteration);
  state.counters["frame_share"] = perFrame / kFrameBudgetSeconds;
}

void BM_LevelVolleyOfSevenWithBlood(benchmark::State& state) {
  AimingLevel level;
  if (!level.ready()) {
    state.SkipWithError("the test level never reached its first fight");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    level.player()->FireBullet();
    level.engine().RunFrames(kFramesPerIteration, kFrameSeconds);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.PauseTiming();
    level.ClearDebris();
    state.ResumeTiming();
  }
  ReportFrameShare(state, seconds);
}
BENCHMARK(BM_LevelVolleyOfSevenWithBlood)->Unit(benchmark::kMillisecond);

void BM_LevelQuietAiming(benchmark::State& state) {
  AimingLevel level;
  double seconds = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    level.engine().RunFrames(kFramesPerIteration, kFrameSeconds);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  ReportFrameShare(state, seconds);
}
BENCHMARK(BM_LevelQuietAiming)->Unit(benchmark::kMillisecond);

const bool kVolleyRatio = bench::CompareToBaseline("a second of a 7-shot volley with blood against a quiet second",
                                                   "BM_LevelVolleyOfSevenWithBlood", "BM_LevelQuietAiming");

}  // namespace
}  // namespace tarvolo
