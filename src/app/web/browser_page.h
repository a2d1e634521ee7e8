// The page the browser game lives in: its canvas with a WebGL 2 context, and the page's
// events turned into the engine's pointer input, as the desktop's window does with SDL's. A
// mouse's left button, the first finger of a touch and the Space key are the one tap;
// positions go to the engine in drawable pixels from the bottom left. The game runs while
// the page is visible and focused.
#pragma once

#include <emscripten/html5.h>

#include <optional>

#include "engine/input.h"
#include "engine/math.h"

namespace tarvolo {

class BrowserPage {
 public:
  /// Makes the WebGL 2 context of the page's canvas current and starts listening; false
  /// (with the reason in the log) when the browser has no WebGL 2.
  bool Open(Input& input);
  /// Sizes the canvas's drawing buffer to its shown size at the screen's pixel density and
  /// returns that size in pixels.
  Vector2 FollowCanvasSize();
  bool active() const { return visible_ && focused_; }
  /// Escape or the browser's back gesture asked to close the top panel since the last call.
  bool TakeBackRequest();

 private:
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* page);
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* page);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* page);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* page);
  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* event, void* page);

  /// From CSS pixels relative to the canvas to drawing-buffer pixels from the bottom left.
  Vector2 FromCanvas(double x, double y) const;
  void Press(Vector2 position);
  void Release(Vector2 position);

  Input* input_ = nullptr;
  Vector2 cssSize_{1, 1};
  Vector2 pixelSize_{1, 1};
  Vector2 pointer_;
  bool pointerKnown_ = false;       // no pointer event yet: Space taps the screen's centre
  std::optional<long> finger_;      // the finger that taps; others are ignored
  bool spaceDown_ = false;
  bool visible_ = true;
  bool focused_ = true;
  bool backRequested_ = false;
};

}  // namespace tarvolo
