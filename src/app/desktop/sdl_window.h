// The game's window: SDL2 with an OpenGL 3.3 core context, portrait by default, resizable,
// high-DPI aware (the drawable size in pixels can be larger than the window's size in
// screen points).
#pragma once

#include <string>

#include "engine/math.h"

struct SDL_Window;

namespace tarvolo {

struct WindowSettings {
  std::string title = "Tarvolo";
  int width = 450;   ///< screen points
  int height = 800;
  bool resizable = true;
  bool hidden = false;  ///< for offscreen work (benchmarks): never shown
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Starts SDL's video, opens the window and makes its GL context current, with vsync
  /// where the driver allows it. False (with the reason in the log) when any step fails.
  bool Open(const WindowSettings& settings);
  /// The size in pixels that the renderer draws.
  Vector2 drawableSize() const;
  /// The size in the screen points that mouse events use.
  Vector2 windowSize() const;
  bool vsync() const { return vsync_; }
  /// True once the window has been destroyed from outside the game (a window manager, an X
  /// client): the X errors that follow are caught and the game should end.
  static bool lost();
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool videoStarted_ = false;
  bool vsync_ = false;
};

}  // namespace tarvolo
