// "PAUSED" over a dimmed frame while the window is away (focus lost, minimised, the app in
// the background): the game stands still and says so until play resumes. A canvas of its
// own above every other, built in the running scene the first time it shows.
#pragma once

#include "engine/object.h"

namespace tarvolo {

class Engine;
class GameObject;

class PausedNotice {
 public:
  void Show(Engine& engine);
  void Hide();
  bool shown() const;

 private:
  Handle<GameObject> root_;
};

}  // namespace tarvolo
