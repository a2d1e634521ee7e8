// Plays the window manager that destroys a window from outside: waits (up to 30 s) for a
// top-level window with the given title on the display in $DISPLAY and destroys it.
//   destroy_window Tarvolo
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

Window FindTitled(Display* display, Window window, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return window;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = FindTitled(display, children[i], title);
    if (children) XFree(children);
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 3;
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (Window window = FindTitled(display, DefaultRootWindow(display), argv[1])) {
      std::this_thread::sleep_for(std::chrono::seconds(3));  // the home screen is up and drawing
      XDestroyWindow(display, window);
      XSync(display, False);
      XCloseDisplay(display);
      std::puts("destroyed");
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  XCloseDisplay(display);
  return 1;
}
