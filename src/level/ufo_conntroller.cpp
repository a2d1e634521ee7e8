/*
 * Lowers the object each frame until its height is no longer above the target's, then ends the
 * descent while the spin goes on. Only the target's height steers it.
 */
#include "level/ufo_conntroller.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& UFOConntroller::Methods() {
  static const MethodTable table;
  return table;
}

void UFOConntroller::SetTargetPos(Vector3 _target) {
  targetPos = _target;
  // The descent uses up speed, so each new target needs it restored.
  speed = kStartSpeed;
  flyToTarget = true;
}

void UFOConntroller::Update() {
  const float frameTime = time().deltaTime;
  if (flyToTarget) {
    if (targetPos.y < transform().position().y) {
      transform().SetPosition(transform().position() + Vector3::down() * (speed * frameTime));
      speed -= kSlowDownPerSecond * frameTime;
    } else {
      flyToTarget = false;
    }
  }
  transform().Rotate(Vector3(0, kSpinDegreesPerSecond * frameTime, 0), Space::World);
}

}  // namespace tarvolo
