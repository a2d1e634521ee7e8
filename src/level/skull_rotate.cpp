/*
 * Turns the object by speed times frame time, so its pace doesn't depend on the frame rate.
 */
#include "level/skull_rotate.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& SkullRotate::Methods() {
  static const MethodTable table;
  return table;
}

void SkullRotate::Update() { transform().Rotate(Vector3(0, speed * time().deltaTime, 0), Space::World); }

}  // namespace tarvolo
