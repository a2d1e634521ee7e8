/*
 * Turns the object about the world's vertical axis, even when it is tilted, at a pace independent
 * of frame rate.
 */
#include "level/ufo_base_conntroller.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& UFOBaseConntroller::Methods() {
  static const MethodTable table;
  return table;
}

void UFOBaseConntroller::Update() { transform().Rotate(Vector3(0, speed * time().deltaTime, 0), Space::World); }

}  // namespace tarvolo
