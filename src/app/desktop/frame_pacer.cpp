/*
 * Measures frames from the times the caller passes in, which must all come from one clock.
 */
#include "app/desktop/frame_pacer.h"

#include <algorithm>

namespace tarvolo {

float FramePacer::Tick(double nowSeconds, int framesPerSecond) {
  const double nominal = 1.0 / framesPerSecond;
  const double elapsed = started_ ? nowSeconds - lastFrame_ : nominal;
  lastFrame_ = nowSeconds;
  started_ = true;
  return static_cast<float>(std::clamp(elapsed, 0.0, kLongestFrameSeconds));
}

double FramePacer::SecondsToWait(double nowSeconds, int framesPerSecond) const {
  if (!started_) return 0;
  // At 60 frames per second, 10 ms after the last Tick, this gives about 6.7 ms; a late frame
  // gives 0.
  return std::max(0.0, lastFrame_ + 1.0 / framesPerSecond - nowSeconds);
}

int TargetFramesPerSecond(int targetFrameRate) { return targetFrameRate > 0 ? targetFrameRate : kDefaultFramesPerSecond; }

}  // namespace tarvolo
