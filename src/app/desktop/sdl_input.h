// Turns SDL's events into the engine's pointer input and the window's state. A left click,
// a touch (the first finger down) and the Space key are the one tap; SDL's synthetic mouse
// events made from touches are dropped, so a touch never counts twice. Positions go to the
// engine in drawable pixels from the bottom left corner of the game's area (a wide window
// keeps a portrait area in its middle). Escape and a phone's Back key ask to go back.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/ui/ui_geometry.h"

union SDL_Event;

namespace tarvolo {

/// From SDL's coordinates (window points from the top left, or touch fractions) to the
/// engine's screen pixels from the bottom left.
struct PointerMapping {
  Vector2 windowSize{1, 1};    ///< screen points
  Vector2 drawableSize{1, 1};  ///< pixels
  /// The game's area in drawable pixels from the bottom left; empty: the whole drawable.
  Rect area{};

  Rect gameArea() const { return area.width() > 0 && area.height() > 0 ? area : Rect{Vector2::zero(), drawableSize}; }

  Vector2 FromWindow(float x, float y) const;
  Vector2 FromTouch(float fractionX, float fractionY) const;
};

class SdlInput {
 public:
  enum class Request { None, Quit, Back };

  /// Feeds one event into `input`; tells the loop when the player closes the game or asks
  /// to go back.
  Request Handle(const SDL_Event& event, Input& input, const PointerMapping& mapping);
  /// The game runs only while its window has the focus, is not minimised and the app is in
  /// the foreground.
  bool active() const { return focused_ && !minimised_ && !backgrounded_; }

 private:
  void Press(Input& input, Vector2 position);
  void Release(Input& input, Vector2 position);

  Vector2 pointer_;
  bool pointerKnown_ = false;           // no pointer event yet: Space taps the screen's centre
  std::optional<std::int64_t> finger_;  // the finger that taps; others are ignored
  bool spaceDown_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  bool backgrounded_ = false;
};

}  // namespace tarvolo
