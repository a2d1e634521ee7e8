// The game without window, audio or GPU: stepped at a fixed 1/60 s, ending with a JSON
// summary of the run on stdout (the only thing a headless run prints there). With
// --autoplay a bot plays the levels.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/options.h"

namespace tarvolo {

class Engine;
class PlayTally;

inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

/// Runs the game headless as `options` say and writes the summary to `out`
/// ({"frames", "game_seconds", "wall_seconds", "seed", "scene", "data_dir", "stopped", and what
/// the play came to: "levels_cleared", "level", "score", "best_score", "coins", "deaths",
/// "continues", "enemies_killed", "bosses_killed", "shots", "head_shots", "levels_lost",
/// "time_outs", "time_limit_used"}). Returns the
/// process's exit code.
int RunHeadless(const Options& options, std::ostream& out);

/// An autoplay run ends when the game's course has stood still this long (game time): the bot
/// waits at something it cannot play.
inline constexpr float kAutoplayStillSeconds = 60;

struct RunLimits {
  long frames = kDefaultHeadlessFrames;
  /// Stop once this many levels have ended, cleared or lost.
  std::optional<long> levels;
  /// Stop at the first cleared level.
  bool untilCleared = false;
  /// Stop once the game's course has stood still this long.
  std::optional<float> stillSeconds;
};

/// Steps `engine` at the headless frame time, counting into `tally` after every frame, until a
/// limit is reached or the level can go no further. Returns why it stopped.
std::string StepUntilDone(Engine& engine, PlayTally& tally, const RunLimits& limits);

}  // namespace tarvolo
