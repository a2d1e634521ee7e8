/*
 * Subtracts each frame's time from the seconds left and destroys the object on a frame number
 * divisible by ten.
 */
#include "level/destory_self.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& DestorySelf::Methods() {
  static const MethodTable table;
  return table;
}

void DestorySelf::Update() {
  dtime -= time().deltaTime;
  if (time().frameCount % kCheckEveryFrames == 0 && dtime < 0) engine().Destroy(&gameObject());
}

}  // namespace tarvolo
