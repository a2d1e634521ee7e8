// The game in a window against a bare SDL + GL window in the same run (under Xvfb with Mesa's
// software GL in CI, so the GL work is CPU work as well):
//   WindowedStart     from nothing to the game's first drawn frame: SDL's video, the window
//                     and its GL context, the game's engine on a fresh profile, the renderer,
//                     one frame drawn and shown
//   BareWindowStart   SDL's video, the window and its context, one cleared frame shown
//   WindowLevelFrame  a frame of a level in play (the bot plays it) drawn and shown
//   BareClearSwap     a cleared frame shown, in a window of the same size
// Every frame ends with glFinish, so the GL's work is inside the frame it belongs to.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <spdlog/spdlog.h>

#include "app/autoplay_bot.h"
#include "app/desktop/gl_api.h"
#include "app/desktop/gl_renderer.h"
#include "app/desktop/sdl_window.h"
#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "app/paths.h"
#include "bench_ratio.h"
#include "level/game_controller.h"
#include "scratch_folder.h"

namespace tarvolo {
namespace {

constexpr long kFramesToReachALevel = 60L * 60;

WindowSettings SettingsOf(const benchmark::State& state) {
  WindowSettings settings;
  settings.width = static_cast<int>(state.range(0));
  settings.height = static_cast<int>(state.range(1));
  settings.resizable = false;
  return settings;
}

/// The game's engine on a fresh profile, drawing into the current GL context.
struct WindowedGame {
  explicit WindowedGame(const SdlWindow& window) {
    const GamePaths paths = ResolveGamePaths(folder.path(), PathEnvironment::OfThisProcess());
    CreateGamePaths(paths);
    engine = CreateGameEngine(kSeed, paths);
    engine->SetScreenSize(window.drawableSize());
    renderer = &engine->AddSystem<GlRenderer>(RendererSettings{AssetRoot().string(), InstallGame});
  }
  static constexpr std::uint64_t kSeed = 7;
  bench::ScratchFolder folder;
  std::unique_ptr<Engine> engine;
  GlRenderer* renderer = nullptr;
};

void ShowClearedFrame(SdlWindow& window) {
  glClearColor(0.2f, 0.3f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  window.Swap();
  glFinish();
}

void BM_WindowedStart(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  for (auto _ : state) {
    auto window = std::make_unique<SdlWindow>();
    if (!window->Open(WindowSettings{})) {
      state.SkipWithError("no window");
      break;
    }
    auto game = std::make_unique<WindowedGame>(*window);
    if (!game->renderer->Init()) {
      state.SkipWithError("the GL cannot run the shaders");
      break;
    }
    game->engine->Step(kHeadlessFrameSeconds);
    window->Swap();
    glFinish();
    state.PauseTiming();  // closing is not part of the start
    game.reset();         // before the window: its renderer frees GL objects of the context
    window.reset();
    state.ResumeTiming();
  }
  spdlog::set_level(spdlog::level::info);
}

void BM_BareWindowStart(benchmark::State& state) {
  for (auto _ : state) {
    auto window = std::make_unique<SdlWindow>();
    if (!window->Open(WindowSettings{})) {
      state.SkipWithError("no window");
      break;
    }
    ShowClearedFrame(*window);
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}

void BM_WindowLevelFrame(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  SdlWindow window;
  if (!window.Open(SettingsOf(state))) {
    state.SkipWithError("no window");
    return;
  }
  WindowedGame game(window);
  if (!game.renderer->Init()) {
    state.SkipWithError("the GL cannot run the shaders");
    return;
  }
  Options options;
  options.autoplay = true;
  options.seed = WindowedGame::kSeed;
  const std::unique_ptr<AutoplayBot> bot = StartAutoplay(*game.engine, options, WindowedGame::kSeed);
  auto playing = [&] {
    const GameController* level = GameController::Of(*game.engine);
    return level && level->gameState == GameController::kGameRunning;
  };
  for (long frame = 0; frame < kFramesToReachALevel && !playing(); ++frame) game.engine->Step(kHeadlessFrameSeconds);
  if (!playing()) {
    state.SkipWithError("the bot never got into a level");
  } else {
    for (auto _ : state) {
      game.engine->Step(kHeadlessFrameSeconds);
      window.Swap();
      glFinish();
    }
  }
  game.engine->SetInputSource(nullptr);
  game.engine.reset();
  spdlog::set_level(spdlog::level::info);
}

void BM_BareClearSwap(benchmark::State& state) {
  SdlWindow window;
  if (!window.Open(SettingsOf(state))) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) ShowClearedFrame(window);
}

// Windows need a display (Xvfb in CI's benchmark run); without one these are left out.
const bool kWindowBenchmarksRegistered = [] {
  if (!std::getenv("DISPLAY")) return false;
  benchmark::RegisterBenchmark("BM_WindowedStart", BM_WindowedStart)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_BareWindowStart", BM_BareWindowStart)->Unit(benchmark::kMillisecond);
  for (auto* benchmark : {benchmark::RegisterBenchmark("BM_WindowLevelFrame", BM_WindowLevelFrame),
                          benchmark::RegisterBenchmark("BM_BareClearSwap", BM_BareClearSwap)}) {
    benchmark->Args({450, 800})->Args({900, 1600})->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

const bool kStartPair = bench::CompareToBaseline("windowed start to the first drawn frame / bare SDL + GL window",
                                                 "BM_WindowedStart", "BM_BareWindowStart", "<= 1.5");
const bool kSmallFramePair =
    bench::CompareToBaseline("window frame of a level in play / bare clear and swap, 450 x 800",
                             "BM_WindowLevelFrame/450/800", "BM_BareClearSwap/450/800", "<= 3");
const bool kLargeFramePair =
    bench::CompareToBaseline("window frame of a level in play / bare clear and swap, 900 x 1600",
                             "BM_WindowLevelFrame/900/1600", "BM_BareClearSwap/900/1600",
                             "<= the 450 x 800 ratio (growing no faster than the bare frame)");

}  // namespace
}  // namespace tarvolo
