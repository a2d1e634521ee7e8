// The game as `tarvolo --headless --autoplay` puts it together (loading scene, GameMaster, the
// home scene's layout on the real assets, the scripted advert service the bot watches), in a
// fresh data folder whose profile is at a chosen level, with the autoplay bot at the controls.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay_bot.h"
#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "app/paths.h"
#include "engine/clock.h"
#include "level/level_probe.h"
#include "services/scripted_services.h"
#include "services/service_set.h"
#include "support/scratch_dir.h"

namespace tarvolo::testing {

/// Five minutes of game time: no level of these tests takes that long.
inline constexpr long kLevelFrameCap = 60L * 60 * 5;
inline constexpr std::int64_t kSomeMorning = 63845229600;

class PlayedLevel {
 public:
  /// The profile is at `level`, with that level's map (and requirement schedule) stored as a
  /// run of cleared levels would have left it.
  PlayedLevel(int level, std::uint64_t seed, AutoplaySettings bot = {}) {
    const GamePaths paths = ResolveGamePaths(dir_.path(), PathEnvironment{});
    CreateGamePaths(paths);
    engine_ = CreateGameEngine(seed, paths);
    engine_->SetClock(std::make_unique<FixedClock>(kSomeMorning));
    ServicesOf(*engine_).rewardedAds = std::make_unique<ScriptedRewardedAds>();
    ForgeProfileAtLevel(*engine_, level, seed);
    bot.seed = seed;
    bot_.emplace(*engine_, bot);
    engine_->SetInputSource(&*bot_);
  }
  ~PlayedLevel() { engine_->SetInputSource(nullptr); }
  PlayedLevel(const PlayedLevel&) = delete;
  PlayedLevel& operator=(const PlayedLevel&) = delete;

  /// Plays until the level has ended or can go no further; returns why it stopped.
  std::string Play() {
    const auto started = std::chrono::steady_clock::now();
    std::string stopped =
        StepUntilDone(*engine_, tally_, {.frames = kLevelFrameCap, .levels = 1, .stillSeconds = kAutoplayStillSeconds});
    wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return stopped;
  }

  /// One frame, counted.
  void Step() {
    engine_->Step(kHeadlessFrameSeconds);
    tally_.Observe(*engine_);
  }

  /// Steps until `done` holds (true) or the frame cap has passed (false).
  template <class Done>
  bool StepUntil(Done done) {
    for (long frame = 0; frame < kLevelFrameCap; ++frame) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  Engine& engine() { return *engine_; }
  const PlayCounts& counts() const { return tally_.counts(); }
  LevelProbe probe() const { return LevelProbe(*engine_); }
  double wallSeconds() const { return wallSeconds_; }

 private:
  ScratchDir dir_;
  std::unique_ptr<Engine> engine_;
  std::optional<AutoplayBot> bot_;
  PlayTally tally_;
  double wallSeconds_ = 0;
};

}  // namespace tarvolo::testing
