#include "engine/input.h"

namespace tarvolo {

void Input::QueuePress(Vector2 position) {
  pendingDown_ = true;
  QueueMove(position);
}

void Input::QueueRelease(Vector2 position) {
  pendingUp_ = true;
  QueueMove(position);
}

void Input::BeginFrame() {
  down_ = pendingDown_;
  up_ = pendingUp_;
  if (down_) held_ = true;
  if (up_ && !down_) held_ = false;
  if (hasPendingPosition_) position_ = pendingPosition_;
  // A press and release inside one frame reads as a press this frame and a release the next.
  pendingUp_ = down_ && up_;
  if (pendingUp_) up_ = false;
  pendingDown_ = false;
  hasPendingPosition_ = false;
}

void ScriptedTaps::Feed(long frame, Input& input) {
  for (const Tap& tap : taps_) {
    if (tap.frame == frame) {
      input.QueuePress(tap.position);
      input.QueueRelease(tap.position);
    }
  }
}

}  // namespace tarvolo
