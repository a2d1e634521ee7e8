// The renderer's cost for a busy frame: the showcase with forty more rows of shapes, emitters
// and UI cards (about 300 looks, 2000 particles and 150 UI elements).
//   DrawLists    the CPU preparation of a frame (scene and UI draw lists), no GL needed
//   GameFrame    a whole engine frame of the same scene without a renderer (the baseline)
//   GlFrame      preparation and GL drawing into a hidden window, when a display is there
//                (under Xvfb with Mesa's software GL, so it measures the CPU as well)
//   FindLooks    finding the scene's looks through the engine's lists by type, against
//                type-checking every active component of the scene
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/desktop/gl_renderer.h"
#include "app/desktop/scene_draw_list.h"
#include "app/desktop/sdl_window.h"
#include "app/desktop/showcase_scene.h"
#include "app/desktop/ui_draw_list.h"
#include "app/game_setup.h"
#include "bench_ratio.h"
#include "engine/engine.h"
#include "engine/render/mesh_look.h"

namespace tarvolo {
namespace {

constexpr int kExtraRows = 40;
constexpr long kWarmUpFrames = 90;  // the emitters fill up

std::unique_ptr<Engine> BusyScene() {
  auto engine = std::make_unique<Engine>(3);
  engine->SetAssetRoot(AssetRoot().string());
  BuildShowcase(*engine, kExtraRows);
  engine->RunFrames(kWarmUpFrames);
  return engine;
}

void BM_RendererDrawLists(benchmark::State& state) {
  std::unique_ptr<Engine> engine = BusyScene();
  SceneDrawList scene;
  UiDrawList ui;
  for (auto _ : state) {
    BuildSceneDrawList(*engine, scene);
    BuildUiDrawList(*engine, ui);
    benchmark::DoNotOptimize(scene.opaque.data());
    benchmark::DoNotOptimize(ui.quads.data());
  }
  state.counters["looks"] = static_cast<double>(scene.opaque.size() + scene.transparent.size());
  state.counters["particles"] = static_cast<double>(scene.particles.size());
  state.counters["ui"] = static_cast<double>(ui.quads.size());
}
BENCHMARK(BM_RendererDrawLists)->Unit(benchmark::kMicrosecond);

void BM_RendererGameFrame(benchmark::State& state) {
  std::unique_ptr<Engine> engine = BusyScene();
  for (auto _ : state) engine->Step(1.0f / 60.0f);
}
BENCHMARK(BM_RendererGameFrame)->Unit(benchmark::kMicrosecond);

void BM_RendererFindLooks(benchmark::State& state) {
  std::unique_ptr<Engine> engine = BusyScene();
  for (auto _ : state) benchmark::DoNotOptimize(engine->FindObjectsOfType<MeshLook>().size());
}
BENCHMARK(BM_RendererFindLooks);

void BM_RendererFindLooksByTypeCheck(benchmark::State& state) {
  std::unique_ptr<Engine> engine = BusyScene();
  for (auto _ : state) {
    std::size_t looks = 0;
    for (const Component* component : engine->FindObjectsOfType<Component>()) {
      if (dynamic_cast<const MeshLook*>(component)) ++looks;
    }
    benchmark::DoNotOptimize(looks);
  }
}
BENCHMARK(BM_RendererFindLooksByTypeCheck);

void BM_RendererGlFrame(benchmark::State& state) {
  SdlWindow window;
  WindowSettings settings;
  settings.hidden = true;
  if (!window.Open(settings)) {
    state.SkipWithError("no window for GL");
    return;
  }
  std::unique_ptr<Engine> engine = BusyScene();
  engine->SetScreenSize(window.drawableSize());
  auto& renderer = engine->AddSystem<GlRenderer>(RendererSettings{AssetRoot().string(), InstallShowcaseTemplates});
  if (!renderer.Init()) {
    state.SkipWithError("the GL cannot run the shaders");
    return;
  }
  renderer.DrawFrame(*engine);  // texts, meshes and textures are made once
  renderer.RenderRequestedIcons();
  for (auto _ : state) {
    renderer.DrawFrame(*engine);
    glFinish();
  }
  engine.reset();  // its renderer frees GL objects while the window's context lives
}

// The GL frame needs a display (Xvfb in CI's benchmark run); without one it is left out.
const bool kGlFrameRegistered = std::getenv("DISPLAY") &&
                                benchmark::RegisterBenchmark("BM_RendererGlFrame", BM_RendererGlFrame)
                                    ->Unit(benchmark::kMicrosecond);

const bool kDrawListsPair =
    bench::CompareToBaseline("renderer preparation / game frame", "BM_RendererDrawLists", "BM_RendererGameFrame");
const bool kFindLooksPair = bench::CompareToBaseline("finding the looks by type / by checking every component",
                                                     "BM_RendererFindLooks", "BM_RendererFindLooksByTypeCheck");
const bool kGlPair = bench::CompareToBaseline("renderer GL frame / preparation", "BM_RendererGlFrame", "BM_RendererDrawLists");

}  // namespace
}  // namespace tarvolo
