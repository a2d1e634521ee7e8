#include "app/desktop/sdl_window.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstring>

#if TARVOLO_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace tarvolo {

namespace {

std::atomic<bool> windowLost{false};

#if TARVOLO_HAVE_X11
/// Xlib's own handler ends the process on any error; a window destroyed from outside sends
/// errors for every call on it that follows, which only mean the game should end.
int OnXError(Display*, XErrorEvent* error) {
  if (!windowLost.exchange(true)) spdlog::warn("the game window is gone (X error {}): ending", error->error_code);
  return 0;
}
#endif

void CatchWindowErrors() {
#if TARVOLO_HAVE_X11
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) XSetErrorHandler(OnXError);
#endif
}

}  // namespace

bool SdlWindow::lost() { return windowLost.load(); }

SdlWindow::~SdlWindow() {
  // A window destroyed from outside is not destroyed again: SDL would answer with one more
  // X error, past the handler. The process ends and the X server frees what is left.
  if (lost()) return;
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const WindowSettings& settings) {
  // A touch is one tap, not a touch and a synthetic click; a click is not a synthetic touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    spdlog::error("no display to open the game window on ({}); --headless runs the game without one",
                  SDL_GetError());
    return false;
  }
  videoStarted_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) {
    spdlog::error("cannot open the game window: {}", SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    spdlog::error("no OpenGL 3.3 core context for the game window: {}", SDL_GetError());
    return false;
  }
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  CatchWindowErrors();
  return true;
}

Vector2 SdlWindow::drawableSize() const {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

Vector2 SdlWindow::windowSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace tarvolo
