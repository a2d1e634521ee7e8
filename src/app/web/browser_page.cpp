/*
 * Ties the page's canvas and events to the engine. Open makes the drawing context and registers
 * callbacks that carry `this`, so the object must stay at its address while events can arrive.
 * Pointer callbacks scale positions by the sizes FollowCanvasSize last stored, then queue them on
 * the Input given to Open. Visibility, focus and back requests only change state here, which the
 * caller polls through active() and TakeBackRequest.
 */
#include "app/web/browser_page.h"

#include <emscripten.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstring>

namespace tarvolo {

namespace {

constexpr const char* kCanvas = "#canvas";

// The browser's back gesture arrives as a history step: the page keeps one entry of its own
// on top, and each time it is left, asks for a back and puts the entry back.
EM_JS(void, tarvolo_watch_back_gesture, (), {
  history.pushState({tarvolo : 1}, "");
  window.addEventListener("popstate", function() {
    // pushState fires no popstate of its own, so this cannot loop. Without it the next back step
    // could leave the page.
    history.pushState({tarvolo : 1}, "");
    Module.tarvoloBackRequests = (Module.tarvoloBackRequests || 0) + 1;
  });
});

// Reading also clears the count, so a gesture is reported once. The `|| 0` covers the time before
// the first gesture, when the property does not exist.
EM_JS(int, tarvolo_take_back_gestures, (), {
  const count = Module.tarvoloBackRequests || 0;
  Module.tarvoloBackRequests = 0;
  return count;
});

}  // namespace

// The context comes before the listeners, so a false return leaves no callback registered.
bool BrowserPage::Open(Input& input) {
  input_ = &input;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.antialias = EM_TRUE;
  attributes.depth = EM_TRUE;
  // An opaque canvas keeps the page behind it from showing through where the game writes an alpha
  // below 1.
  attributes.alpha = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    spdlog::error("this browser has no WebGL 2: the game cannot draw");
    return false;
  }
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  // Listened for on the document, so a button pressed on the canvas and let go outside it still
  // ends the press.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  // A canvas does not take keyboard focus by default; on the window the keys arrive all the same.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
  tarvolo_watch_back_gesture();
  EmscriptenVisibilityChangeEvent visibility;
  // The event reports changes only, so a page opened in a background tab needs its starting state
  // read here.
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) visible_ = !visibility.hidden;
  // Until this runs both stored sizes are 1 by 1, and FromCanvas would flip y about a height of 1.
  FollowCanvasSize();
  return true;
}

Vector2 BrowserPage::FollowCanvasSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  // A canvas that is not laid out keeps the last good size. This also keeps cssSize_ at 1 or more,
  // so FromCanvas never divides by zero.
  if (cssWidth < 1 || cssHeight < 1) return pixelSize_;
  const double density = emscripten_get_device_pixel_ratio();
  const int width = static_cast<int>(std::lround(cssWidth * density));
  const int height = static_cast<int>(std::lround(cssHeight * density));
  // Setting a canvas's size clears its drawing buffer even when the numbers stay the same, so it
  // is done on a real change only. A canvas shown at 360 x 640 with density 2.5 gets 900 x 1600.
  if (width != static_cast<int>(pixelSize_.x) || height != static_cast<int>(pixelSize_.y)) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
  }
  cssSize_ = {static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
  pixelSize_ = {static_cast<float>(width), static_cast<float>(height)};
  return pixelSize_;
}

bool BrowserPage::TakeBackRequest() {
  // Gestures counted since the last look become one request. When Escape is pending the counter is
  // not read, so a gesture beside it answers the next call.
  const bool asked = backRequested_ || tarvolo_take_back_gestures() > 0;
  backRequested_ = false;
  return asked;
}

// With 360 x 640 shown and 900 x 1600 drawn the scale is 2.5: (90, 160) from the top left becomes
// x = 225 and y = 1600 - 400 = 1200.
Vector2 BrowserPage::FromCanvas(double x, double y) const {
  const float scaleX = pixelSize_.x / cssSize_.x;
  const float scaleY = pixelSize_.y / cssSize_.y;
  return {static_cast<float>(x) * scaleX, pixelSize_.y - static_cast<float>(y) * scaleY};
}

void BrowserPage::Press(Vector2 position) {
  pointer_ = position;
  pointerKnown_ = true;
  input_->QueuePress(position);
}

void BrowserPage::Release(Vector2 position) {
  pointer_ = position;
  input_->QueueRelease(position);
}

EM_BOOL BrowserPage::OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
  auto& page = *static_cast<BrowserPage*>(data);
  const Vector2 at = page.FromCanvas(event->targetX, event->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event->button == 0) page.Press(at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event->button == 0) page.Release(at);
      return EM_FALSE;  // the document's other listeners still see it
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      page.pointer_ = at;
      page.pointerKnown_ = true;
      page.input_->QueueMove(at);
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

// Handling the touch stops the browser from making mouse events of it, so a touch never
// counts twice.
EM_BOOL BrowserPage::OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
  auto& page = *static_cast<BrowserPage*>(data);
  for (int index = 0; index < event->numTouches; ++index) {
    const EmscriptenTouchPoint& touch = event->touches[index];
    // The event also lists fingers that are down but did not cause it.
    if (!touch.isChanged) continue;
    const Vector2 at = page.FromCanvas(touch.targetX, touch.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      // Asks whether a finger is held, not which: 0 is a valid identifier. With finger 0 down,
      // finger 1 is skipped here and its end matches nothing below; only finger 0 releases.
      if (page.finger_) continue;
      page.finger_ = touch.identifier;
      page.Press(at);
    } else if (page.finger_ == touch.identifier) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        page.pointer_ = at;
        page.input_->QueueMove(at);
      } else {
        // End and cancel both come here, so a touch the browser takes away does not leave the
        // press held.
        page.finger_.reset();
        page.Release(at);
      }
    }
  }
  return EM_TRUE;
}

EM_BOOL BrowserPage::OnKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
  auto& page = *static_cast<BrowserPage*>(data);
  if (std::strcmp(event->code, "Escape") == 0) {
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && !event->repeat) page.backRequested_ = true;
    return EM_TRUE;
  }
  if (std::strcmp(event->code, "Space") != 0) return EM_FALSE;
  if (event->repeat) return EM_TRUE;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // Only changes of state go on: a key-up whose key-down went elsewhere queues no release.
  if (down == page.spaceDown_) return EM_TRUE;
  page.spaceDown_ = down;
  const Vector2 at = page.pointerKnown_ ? page.pointer_ : page.pixelSize_ * 0.5f;
  if (down) page.input_->QueuePress(at);
  else page.input_->QueueRelease(at);
  return EM_TRUE;  // Space would scroll the page
}

// Kept apart from focus, since a visible page can lose the focus; active() needs both.
EM_BOOL BrowserPage::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  static_cast<BrowserPage*>(data)->visible_ = !event->hidden;
  return EM_FALSE;
}

EM_BOOL BrowserPage::OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
  static_cast<BrowserPage*>(data)->focused_ = type == EMSCRIPTEN_EVENT_FOCUS;
  return EM_FALSE;
}

}  // namespace tarvolo
