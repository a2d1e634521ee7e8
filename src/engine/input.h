// Pointer input as the game reads it: whether the primary pointer went down, is held or went
// up this frame, and where it is, in screen pixels with the origin at the bottom left.
// The desktop front end and scripted sources feed it before each frame.
#pragma once

#include <vector>

#include "engine/math.h"

namespace tarvolo {

class Input {
 public:
  bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
  Vector2 mousePosition() const { return position_; }

  // Feeding, between frames.
  void QueuePress(Vector2 position);
  void QueueRelease(Vector2 position);
  void QueueMove(Vector2 position) { pendingPosition_ = position; hasPendingPosition_ = true; }

  /// Applies what was queued since the last frame; called by the engine at the input step.
  void BeginFrame();

 private:
  bool down_ = false, held_ = false, up_ = false;
  Vector2 position_;
  bool pendingDown_ = false, pendingUp_ = false, hasPendingPosition_ = false;
  Vector2 pendingPosition_;
};

/// Something that feeds the input before each frame: a script of taps, or the bot.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Feed(long frame, Input& input) = 0;
};

/// Taps (press and release within the frame) at chosen frames, for tests and screenshots.
class ScriptedTaps : public InputSource {
 public:
  struct Tap {
    long frame;
    Vector2 position;
  };
  explicit ScriptedTaps(std::vector<Tap> taps) : taps_(std::move(taps)) {}
  void Feed(long frame, Input& input) override;

 private:
  std::vector<Tap> taps_;
};

}  // namespace tarvolo
