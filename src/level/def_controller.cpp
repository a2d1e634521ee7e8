/*
 * Turns the object by speed times the frame time, which keeps the spin independent of the frame
 * rate.
 */
#include "level/def_controller.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& DefController::Methods() {
  static const MethodTable table;
  return table;
}

void DefController::Update() { transform().Rotate(Vector3(0, speed * time().deltaTime, 0), Space::Self); }

}  // namespace tarvolo
