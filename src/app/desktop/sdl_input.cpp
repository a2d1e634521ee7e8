/*
 * Turns one SDL event at a time into queued presses, moves and releases, or into a request that
 * the caller's loop acts on. Positions pass through the PointerMapping before they are queued and
 * are kept, so that the Space key can tap where the pointer last was. Window and app events only
 * change the flags that active() reads.
 */
#include "app/desktop/sdl_input.h"

#include <SDL.h>

namespace tarvolo {

// Scales points to pixels, flips y and then subtracts the area's corner. With a 450 by 800 window,
// a 900 by 1600 drawable and no area set, (100, 200) becomes (200, 1600 - 400) = (200, 1200).
Vector2 PointerMapping::FromWindow(float x, float y) const {
  const float scaleX = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f;
  const float scaleY = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f;
  return Vector2(x * scaleX, drawableSize.y - y * scaleY) - gameArea().min;
}

Vector2 PointerMapping::FromTouch(float fractionX, float fractionY) const {
  return Vector2(fractionX * drawableSize.x, (1.0f - fractionY) * drawableSize.y) - gameArea().min;
}

void SdlInput::Press(Input& input, Vector2 position) {
  pointer_ = position;
  pointerKnown_ = true;
  input.QueuePress(position);
}

void SdlInput::Release(Input& input, Vector2 position) {
  pointer_ = position;
  input.QueueRelease(position);
}

SdlInput::Request SdlInput::Handle(const SDL_Event& event, Input& input, const PointerMapping& mapping) {
  switch (event.type) {
    case SDL_QUIT: return Request::Quit;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) Press(input, mapping.FromWindow(event.button.x, event.button.y));
      else Release(input, mapping.FromWindow(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer_ = mapping.FromWindow(event.motion.x, event.motion.y);
      pointerKnown_ = true;
      input.QueueMove(pointer_);
      break;
    case SDL_FINGERDOWN:
      // The first finger keeps the tap until it lifts, so a second one cannot press again in
      // between.
      if (finger_) break;
      finger_ = event.tfinger.fingerId;
      Press(input, mapping.FromTouch(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      // An empty finger_ equals no id, so motion with no tracked finger is dropped here too.
      if (finger_ != event.tfinger.fingerId) break;
      pointer_ = mapping.FromTouch(event.tfinger.x, event.tfinger.y);
      input.QueueMove(pointer_);
      break;
    case SDL_FINGERUP:
      if (finger_ != event.tfinger.fingerId) break;
      finger_.reset();
      Release(input, mapping.FromTouch(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && event.type == SDL_KEYDOWN && !event.key.repeat) {
        return Request::Back;
      }
      if (key != SDLK_SPACE || event.key.repeat) break;
      // Half the area's size is its centre, since queued positions count from the area's own
      // corner.
      const Vector2 at = pointerKnown_ ? pointer_ : mapping.gameArea().size() * 0.5f;
      const bool down = event.type == SDL_KEYDOWN;
      // Passes only changes on, so a key-up without an earlier key-down releases nothing.
      if (down == spaceDown_) break;
      spaceDown_ = down;
      if (down) input.QueuePress(at);
      else input.QueueRelease(at);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Request::Quit;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: backgrounded_ = true; break;
    case SDL_APP_DIDENTERFOREGROUND: backgrounded_ = false; break;
    default: break;
  }
  return Request::None;
}

}  // namespace tarvolo
