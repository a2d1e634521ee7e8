// The game in a window: the SDL2 window and input, the GL renderer and the audio around one
// engine, stepped with the real frame time (clamped) at up to 60 frames per second.
//
// Pausing: while the window has lost the focus, is minimised or the app is in the
// background, the engine is not stepped at all: game time stands still, the components hear
// OnApplicationPause(true) and every sound and the music pause. On return the first frame
// counts as one frame, so game time never jumps over the time away.
//
// With --screenshot the run is scripted instead: --frames fixed 1/60 s frames (taps from
// --tap-at), the last one saved as a PNG; the window's focus is then ignored and the audio
// is the headless recording device, so the run is the same on every machine.
#pragma once

#include "app/options.h"

namespace tarvolo {

/// Runs the windowed game as `options` say; returns the process's exit code.
int RunWindowed(const Options& options);

}  // namespace tarvolo
