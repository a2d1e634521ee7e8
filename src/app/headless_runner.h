// The game without window, audio or GPU: stepped at a fixed 1/60 s, ending with a JSON
// summary of the run on stdout (the only thing a headless run prints there).
#pragma once

#include <iosfwd>

#include "app/options.h"

namespace tarvolo {

inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

/// Runs the game headless as `options` say and writes the summary to `out`
/// ({"frames", "game_seconds", "wall_seconds", "seed", "scene", "data_dir"}). Returns the
/// process's exit code.
int RunHeadless(const Options& options, std::ostream& out);

}  // namespace tarvolo
