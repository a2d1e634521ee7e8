/*
 * Times one fixed physics step with 50 moving bodies, once among static colliders and once without
 * them, and registers the two for a ratio. Each benchmark builds its own scene and takes 100
 * untimed steps before the measured ones. A scene step places the code-driven bodies first and
 * then calls the physics world directly, so no whole engine frame is in the figure.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_ratio.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"

namespace tarvolo {
namespace {

constexpr float kStep = 0.02f;

/// A level's worth of physics: road blocks climbing along the diagonal, coins and enemy hit
/// zones on it (300 static colliders when `withStatics`), and 50 moving bodies: droplets and
/// debris falling onto the road and bullets and coins flown through it by code.
class BenchScene {
 public:
  explicit BenchScene(bool withStatics) {
    if (withStatics) AddStatics();
    for (int index = 0; index < 25; ++index) AddFallingPiece(index);
    for (int index = 0; index < 25; ++index) AddFlyer(index);
  }

  void Step() {
    time_ += kStep;
    for (std::size_t index = 0; index < flyers_.size(); ++index) {
      // Each flyer circles its own road point at radius 2, between 0 and 2 above it, one radian
      // ahead of its predecessor. The phase grows by 0.06 a step, so a full turn takes about 105
      // steps.
      float phase = time_ * 3 + static_cast<float>(index);
      Vector3 along = RoadPoint(static_cast<float>(index) * 4);
      flyers_[index]->MovePosition(along + Vector3(std::cos(phase) * 2, 1 + std::sin(phase), std::sin(phase) * 2));
    }
    world_.FixedStep(engine_, kStep);
  }

 private:
  // The factor 0.7071 on both axes keeps the horizontal length equal to the distance: 10 gives
  // about (-7.07, 1, 7.07).
  static Vector3 RoadPoint(float distance) { return {-distance * 0.7071f, distance * 0.1f, distance * 0.7071f}; }

  void AddStatics() {
    for (int index = 0; index < 200; ++index) {
      auto* block = engine_.CreateObject("road")->AddComponent<BoxCollider>();
      block->size = {3, 0.4f, 1};
      // Blocks sit 0.5 apart, less than their shorter horizontal side of 1, so neighbours overlap.
      // Lowering them by half their 0.4 thickness puts the top at the road point's height.
      block->transform().SetPositionAndRotation(RoadPoint(static_cast<float>(index) * 0.5f) - Vector3(0, 0.2f, 0),
                                                Quaternion::Euler(0, -45, 0));
    }
    for (int index = 0; index < 50; ++index) {
      auto* coin = engine_.CreateObject("coin")->AddComponent<SphereCollider>();
      coin->isTrigger = true;
      coin->radius = 0.3f;
      coin->transform().SetPosition(RoadPoint(static_cast<float>(index) * 2) + Vector3(0.5f, 0.5f, 0));
    }
    for (int index = 0; index < 50; ++index) {
      auto* enemy = engine_.CreateObject("enemy")->AddComponent<CapsuleCollider>();
      enemy->isTrigger = true;
      enemy->radius = 0.3f;
      enemy->height = 1.2f;
      // Odd distances, 1 to 99, fall between the coins' even ones.
      enemy->transform().SetPosition(RoadPoint(static_cast<float>(index) * 2 + 1) + Vector3(0, 0.7f, 0));
    }
  }

  void AddFallingPiece(int index) {
    GameObject* piece = engine_.CreateObject("droplet");
    piece->transform().SetPosition(RoadPoint(static_cast<float>(index) * 4) + Vector3(0, 3, 0));
    piece->AddComponent<SphereCollider>()->radius = 0.1f;
    // Sideways speed runs from -2 to 2 (index 7 gives 0), so the pieces spread out.
    piece->AddComponent<Rigidbody>()->velocity = {static_cast<float>(index % 5) - 2, 12, 3};
  }

  void AddFlyer(int index) {
    GameObject* flyer = engine_.CreateObject("bullet");
    auto* sphere = flyer->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.1f;
    auto* body = flyer->AddComponent<Rigidbody>();
    body->isKinematic = true;
    flyer->transform().SetPosition(RoadPoint(static_cast<float>(index) * 4));
    flyers_.push_back(body);
  }

  Engine engine_;
  // Bound to engine_, which must therefore stay declared above it.
  PhysicsWorld& world_ = PhysicsWorld::Of(engine_);
  std::vector<Rigidbody*> flyers_;
  float time_ = 0;
};

void BM_PhysicsStep50MovingAmong300Static(benchmark::State& state) {
  BenchScene scene(true);
  for (int warmUp = 0; warmUp < 100; ++warmUp) scene.Step();  // let the droplets land
  for (auto _ : state) scene.Step();
}
BENCHMARK(BM_PhysicsStep50MovingAmong300Static);

// The same moving bodies on their own: what the 300 static colliders add is the ratio.
void BM_PhysicsStep50MovingAlone(benchmark::State& state) {
  // No road here, so the pieces never land; the equal warm-up starts both timings at the same
  // flyer phase.
  BenchScene scene(false);
  for (int warmUp = 0; warmUp < 100; ++warmUp) scene.Step();
  for (auto _ : state) scene.Step();
}
BENCHMARK(BM_PhysicsStep50MovingAlone);

// Both names must match the registered benchmarks exactly, or the reporter skips the ratio without
// a message.
const bool kStaticsRatio = bench::CompareToBaseline("physics step: 50 moving among 300 static against 50 alone",
                                                    "BM_PhysicsStep50MovingAmong300Static",
                                                    "BM_PhysicsStep50MovingAlone");

}  // namespace
}  // namespace tarvolo
