#include "app/desktop/windowed_runner.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <tuple>

#include "app/desktop/frame_pacer.h"
#include "app/desktop/gl_renderer.h"
#include "app/desktop/mixer_audio_device.h"
#include "app/desktop/paused_notice.h"
#include "app/desktop/portrait_area.h"
#include "app/desktop/screenshot.h"
#include "app/desktop/sdl_input.h"
#include "app/desktop/sdl_window.h"
#include "app/desktop/showcase_scene.h"
#include "app/back_navigation.h"
#include "app/data_folder_lock.h"
#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "app/paths.h"
#include "engine/audio/audio_system.h"

namespace tarvolo {

namespace {

constexpr float kScriptedFrameSeconds = kHeadlessFrameSeconds;
constexpr Uint32 kPausedPollMilliseconds = 250;

double NowSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

/// The game, or an empty engine for the renderer's showcase, and how its templates install.
struct World {
  std::unique_ptr<Engine> engine;
  std::function<void(Engine&)> installTemplates;
  std::uint64_t seed = 0;
};

World CreateWorld(const Options& options, const GamePaths& paths) {
  const std::uint64_t seed = ChooseSeed(options);
  if (!options.showcase) return {CreateGameEngine(seed, paths, options.roomServer), InstallGame, seed};
  auto engine = std::make_unique<Engine>(seed);
  engine->SetAssetRoot(AssetRoot().string());
  return {std::move(engine), InstallShowcaseTemplates, seed};
}

/// Drains the events of a scripted run, which reads no input from them.
bool QuitAsked() {
  bool quit = false;
  for (SDL_Event event; SDL_PollEvent(&event);) quit = quit || event.type == SDL_QUIT;
  return quit;
}

PointerMapping MappingOf(const SdlWindow& window) {
  const Vector2 drawable = window.drawableSize();
  return {window.windowSize(), drawable, PortraitArea(drawable)};
}

/// Follows the drawable (a resize, or a move to a screen of another pixel density): the
/// engine's screen is the portrait area inside it.
void FollowDrawable(Engine& engine, GlRenderer& renderer, const SdlWindow& window) {
  const Vector2 drawable = window.drawableSize();
  if (drawable.x <= 0 || drawable.y <= 0) return;
  const Rect area = PortraitArea(drawable);
  renderer.SetTarget(drawable, area);
  if (area.size() != engine.screenSize()) engine.SetScreenSize(area.size());
}

class WindowedGame {
 public:
  WindowedGame(SdlWindow& window, Engine& engine, GlRenderer& renderer, MixerAudioDevice* sound)
      : window_(window), engine_(engine), renderer_(renderer), sound_(sound) {}

  int RunInteractive(const Options& options) {
    FramePacer pacer;
    SdlInput input;
    PausedNotice notice;
    bool paused = false;
    for (bool running = true; running;) {
      for (SDL_Event event; SDL_PollEvent(&event);) {
        const SdlInput::Request request = input.Handle(event, engine_.input(), MappingOf(window_));
        if (request == SdlInput::Request::Quit) running = false;
        if (request == SdlInput::Request::Back && !paused && GoBack(engine_) == BackResult::Quit) running = false;
      }
      if (!running || SdlWindow::lost()) break;
      FollowDrawable(engine_, renderer_, window_);
      if (input.active() == paused) {
        paused = !paused;
        spdlog::info(paused ? "paused while the window is away" : "back: the game goes on");
        engine_.SetApplicationPaused(paused);
        if (sound_) sound_->SetApplicationPaused(paused);
        if (paused) notice.Show(engine_);
        else notice.Hide();
        if (!paused) pacer.Restart();
      }
      if (paused) {
        // The frame stands still under the notice; drawn again for a resize or an uncovering.
        renderer_.DrawFrame(engine_);
        window_.Swap();
        SDL_WaitEventTimeout(nullptr, kPausedPollMilliseconds);
        continue;
      }
      const int framesPerSecond = TargetFramesPerSecond(engine_.time().targetFrameRate);
      engine_.Step(pacer.Tick(NowSeconds(), framesPerSecond));
      if (StoppedByAssetFault()) return 1;
      renderer_.RenderRequestedIcons();
      window_.Swap();
      if (options.frames && engine_.time().frameCount >= *options.frames) running = false;
      if (const double wait = pacer.SecondsToWait(NowSeconds(), framesPerSecond); wait > 0) {
        SDL_Delay(static_cast<Uint32>(wait * 1000));
      }
    }
    return 0;
  }

  /// Fixed 1/60 s frames in which the scripted taps, or the bot when it plays, are the input.
  int RunScripted(const Options& options, InputSource* bot) {
    std::vector<ScriptedTaps::Tap> taps;
    const Vector2 centre = engine_.screenSize() * 0.5f;
    for (const ScriptedTapAt& tap : options.tapAt) {
      taps.push_back({tap.frame, tap.position ? Vector2(tap.position->first, tap.position->second) : centre});
    }
    ScriptedTaps script(std::move(taps));
    engine_.SetInputSource(bot ? bot : &script);
    const long frames = std::max(1L, options.frames.value_or(kDefaultScreenshotFrames));
    bool saved = false;
    for (long frame = 1; frame <= frames && !QuitAsked() && !SdlWindow::lost(); ++frame) {
      engine_.Step(kScriptedFrameSeconds);
      if (StoppedByAssetFault()) {
        engine_.SetInputSource(nullptr);
        return 1;
      }
      renderer_.RenderRequestedIcons();
      if (frame == frames) {
        renderer_.DrawFrame(engine_);  // again, with the icons this frame asked for
        const Vector2 size = window_.drawableSize();
        saved = SaveScreenshot(*options.screenshot, static_cast<int>(size.x), static_cast<int>(size.y));
      }
      window_.Swap();
    }
    engine_.SetInputSource(nullptr);  // the script ends here
    if (saved) spdlog::info("screenshot of frame {} saved to {}", frames, options.screenshot->string());
    return saved ? 0 : 1;
  }

 private:
  /// A game without one of its files shows a broken screen: it ends instead, naming the file.
  bool StoppedByAssetFault() const {
    const std::optional<std::string>& fault = engine_.assetFault();
    if (fault) spdlog::error("the game cannot go on: {}", *fault);
    return fault.has_value();
  }

  SdlWindow& window_;
  Engine& engine_;
  GlRenderer& renderer_;
  MixerAudioDevice* sound_;  // owned by the engine's audio system; null without sound
};

/// The mixer as the engine's audio device, unless the run is scripted or has no sound output.
MixerAudioDevice* StartSound(Engine& engine, const Options& options) {
  if (options.screenshot) return nullptr;
  std::unique_ptr<MixerAudioDevice> mixer = MixerAudioDevice::Open(AssetRoot());
  MixerAudioDevice* raw = mixer.get();
  if (mixer) AudioSystem::Of(engine).SetDevice(std::move(mixer));  // the audio system owns it from here
  return raw;
}

}  // namespace

int RunWindowed(const Options& options) {
  const GamePaths paths = ResolveGamePaths(options.dataDir, PathEnvironment::OfThisProcess());
  if (!CreateGamePaths(paths)) return 1;
  const std::optional<DataFolderLock> lock = DataFolderLock::Take(paths.dataDir);
  if (!lock) return 1;

  SdlWindow window;  // outlives the engine, whose renderer frees GL objects of its context
  WindowSettings settings;
  settings.resizable = !options.screenshot;
  if (options.windowSize) std::tie(settings.width, settings.height) = *options.windowSize;
  if (!window.Open(settings)) return 1;
  if (!window.vsync()) spdlog::info("no vsync: frames are capped at the game's frame rate instead");

  World world = CreateWorld(options, paths);
  Engine& engine = *world.engine;
  auto& renderer = engine.AddSystem<GlRenderer>(RendererSettings{AssetRoot().string(), world.installTemplates});
  FollowDrawable(engine, renderer, window);
  if (!renderer.Init()) {
    spdlog::error("the GL driver cannot run the game's shaders");
    return 1;
  }
  MixerAudioDevice* sound = StartSound(engine, options);  // before any source starts playing
  if (options.showcase) BuildShowcase(engine);
  const std::unique_ptr<AutoplayBot> bot = options.autoplay ? StartAutoplay(engine, options, world.seed) : nullptr;
  WindowedGame game(window, engine, renderer, sound);
  const int status = options.screenshot ? game.RunScripted(options, bot.get()) : game.RunInteractive(options);
  engine.SetInputSource(nullptr);
  return status;
}

}  // namespace tarvolo
