// The browser game's entry point: the page's canvas and events, the renderer and sound of the
// desktop game on WebGL 2 and OpenAL, and one engine step per animation frame.
#include <emscripten.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <random>

#include "app/autoplay_bot.h"
#include "app/desktop/gl_renderer.h"
#include "app/duel_autoplay.h"
#include "app/game_install.h"
#include "app/web/browser_game.h"
#include "app/web/browser_page.h"
#include "app/web/browser_probe.h"
#include "app/web/openal_audio_device.h"
#include "engine/audio/audio_system.h"
#include "services/scripted_services.h"
#include "services/service_set.h"

namespace tarvolo {
namespace {

constexpr double kLongestFrameSeconds = 0.1;  // a stall is not played as a leap
// The bot plays in fixed 1/60 s steps, as many per animation frame as fit in a few
// milliseconds, so that a test in a slow browser sees a level end in seconds; the frame
// shows the last of them.
constexpr float kBotStepSeconds = 1.0f / 60;
constexpr double kBotMillisecondsPerFrame = 25;
constexpr int kBotMostStepsPerFrame = 60;

// "?autoplay" in the page's address: the bot plays, as `tarvolo --autoplay` does on the desktop,
// in fast-forward. "&seed=N" makes the run repeat the desktop's `--headless --seed N`.
EM_JS(int, tarvolo_page_asks_autoplay, (), { return new URLSearchParams(location.search).has("autoplay") ? 1 : 0; });
EM_JS(double, tarvolo_page_seed, (), {
  var seed = Number(new URLSearchParams(location.search).get("seed"));
  return Number.isInteger(seed) && seed > 0 && seed < 4294967296 ? seed : 0;
});
// "?autoplay&duel": the duel bot presses DUEL and PLAY, as `tarvolo --autoplay --duel` does.
EM_JS(int, tarvolo_page_asks_duel, (), { return new URLSearchParams(location.search).has("duel") ? 1 : 0; });

struct BrowserGame {
  BrowserPage page;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<AutoplayBot> bot;
  std::unique_ptr<DuelAutoplayBot> duelBot;
  double duelBacklog = 0;  // game seconds the duel bot is owed
  GlRenderer* renderer = nullptr;
  OpenAlAudioDevice* sound = nullptr;  // owned by the engine's audio system; null without sound
  double lastFrame = 0;
  bool paused = false;
};

void FollowActivity(BrowserGame& game) {
  if (game.page.active() != game.paused) return;
  game.paused = !game.paused;
  spdlog::info(game.paused ? "paused while the page is away" : "back: the game goes on");
  game.engine->SetApplicationPaused(game.paused);
  if (game.sound) game.sound->SetApplicationPaused(game.paused);
  game.lastFrame = 0;  // the time away is not played
}

// The duel bot plays kHeadlessDuelSpeedUp times faster than real time, as on the desktop:
// the room server would take a game that ran as fast as it could for a flood.
void StepDuel(BrowserGame& game, double elapsed) {
  game.duelBacklog = std::min(game.duelBacklog + elapsed * kHeadlessDuelSpeedUp, kLongestFrameSeconds * kHeadlessDuelSpeedUp);
  game.renderer->SetDrawing(false);
  while (game.duelBacklog >= 2 * kBotStepSeconds) {
    game.engine->Step(kBotStepSeconds);
    game.duelBacklog -= kBotStepSeconds;
  }
  game.renderer->SetDrawing(true);
  game.engine->Step(kBotStepSeconds);
  game.duelBacklog = std::max(0.0, game.duelBacklog - kBotStepSeconds);
}

void Frame(void* data) {
  auto& game = *static_cast<BrowserGame*>(data);
  FollowActivity(game);
  if (game.paused) return;
  const Vector2 size = game.page.FollowCanvasSize();
  if (size != game.engine->screenSize()) game.engine->SetScreenSize(size);
  const double now = emscripten_get_now() / 1000.0;
  const double elapsed = game.lastFrame > 0 ? std::min(now - game.lastFrame, kLongestFrameSeconds) : 1.0 / 60.0;
  game.lastFrame = now;
  if (game.duelBot) {
    StepDuel(game, elapsed);
  } else if (game.bot) {
    const double started = emscripten_get_now();
    const double until = started + kBotMillisecondsPerFrame;
    game.renderer->SetDrawing(false);
    int step = 1;
    for (; step < kBotMostStepsPerFrame && emscripten_get_now() < until; ++step) game.engine->Step(kBotStepSeconds);
    NoteUndrawnSteps(step - 1, emscripten_get_now() - started);
    game.renderer->SetDrawing(true);
    game.engine->Step(kBotStepSeconds);
  } else {
    game.engine->Step(static_cast<float>(elapsed));
  }
  game.renderer->RenderRequestedIcons();
}

std::uint64_t FreshSeed() {
  std::random_device entropy;
  return (std::uint64_t{entropy()} << 32) | entropy();
}

}  // namespace
}  // namespace tarvolo

int main() {
  using namespace tarvolo;
  static BrowserGame game;  // lives as long as the page: the main loop never returns
  const auto askedSeed = static_cast<std::uint64_t>(tarvolo_page_seed());
  const std::uint64_t seed = askedSeed ? askedSeed : FreshSeed();
  game.engine = CreateBrowserGameEngine(seed);
  SetProbedEngine(game.engine.get());
  if (!game.page.Open(game.engine->input())) return 1;
  game.engine->SetScreenSize(game.page.FollowCanvasSize());
  game.renderer = &game.engine->AddSystem<GlRenderer>(RendererSettings{kBrowserAssetRoot, InstallGame});
  if (!game.renderer->Init()) {
    spdlog::error("the browser's WebGL cannot run the game's shaders");
    return 1;
  }
  std::unique_ptr<OpenAlAudioDevice> sound = OpenAlAudioDevice::Open(kBrowserAssetRoot);
  game.sound = sound.get();
  if (sound) AudioSystem::Of(*game.engine).SetDevice(std::move(sound));  // the audio system owns it from here
  if (tarvolo_page_asks_autoplay() && tarvolo_page_asks_duel()) {
    game.duelBot = StartDuelAutoplay(*game.engine);
    SetProbedDuelBot(game.duelBot.get());
  } else if (tarvolo_page_asks_autoplay()) {
    ServicesOf(*game.engine).rewardedAds = std::make_unique<ScriptedRewardedAds>();  // the bot watches every video
    AutoplaySettings settings = PlayerModel("perfect").value_or(AutoplaySettings{});  // as the desktop's bot
    settings.seed = seed;
    game.bot = std::make_unique<AutoplayBot>(*game.engine, settings);
    game.engine->SetInputSource(game.bot.get());
  }
  emscripten_set_main_loop_arg(Frame, &game, 0, EM_TRUE);
  return 0;
}
