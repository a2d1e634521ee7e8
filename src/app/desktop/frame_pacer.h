// The windowed game's clock of frames: each frame is stepped with the real time since the
// last one, clamped so a stall (a dragged window, a debugger) does not throw game time
// ahead, and the loop waits so it draws at most the target rate even without vsync.
#pragma once

namespace tarvolo {

inline constexpr int kDefaultFramesPerSecond = 60;
/// The longest real frame that counts in full; a longer one counts as this long.
inline constexpr double kLongestFrameSeconds = 0.1;

class FramePacer {
 public:
  /// Seconds of real time since the previous frame, clamped. The first frame after a
  /// Restart counts as one frame at the target rate.
  float Tick(double nowSeconds, int framesPerSecond);
  /// Forgets the time since the last frame: after a pause, the time away is not played.
  void Restart() { started_ = false; }
  /// How long to wait at `nowSeconds` so the next frame starts no sooner than one frame at
  /// `framesPerSecond` after the last one began.
  double SecondsToWait(double nowSeconds, int framesPerSecond) const;

 private:
  double lastFrame_ = 0;
  bool started_ = false;
};

/// The frame rate the game asks for (Time::targetFrameRate), or 60 when it leaves it open.
int TargetFramesPerSecond(int targetFrameRate);

}  // namespace tarvolo
