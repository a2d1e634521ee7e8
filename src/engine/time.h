// The engine's clock of frames. Game time (`deltaTime`, `time`) is scaled by `timeScale`;
// the unscaled values follow the real frame durations.
#pragma once

namespace tarvolo {

struct Time {
  float deltaTime = 0;          ///< scaled duration of this frame (fixedDeltaTime inside a physics step)
  float unscaledDeltaTime = 0;  ///< real duration of this frame
  float smoothDeltaTime = 0;    ///< deltaTime smoothed over recent frames
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer frame counts as this long, in game time
  double time = 0;                       ///< scaled seconds since start
  double unscaledTime = 0;               ///< real seconds since start
  double fixedTime = 0;                  ///< scaled time of the last physics step
  long frameCount = 0;
  int targetFrameRate = -1;  ///< -1: as fast as the display allows
};

}  // namespace tarvolo
