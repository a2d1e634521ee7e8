/*
 * Sets the object's forward to camForward every Update, undoing turns made in between.
 */
#include "level/look_to_camera.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& LookToCamera::Methods() {
  static const MethodTable table;
  return table;
}

void LookToCamera::Update() { transform().SetForward(camForward); }

}  // namespace tarvolo
