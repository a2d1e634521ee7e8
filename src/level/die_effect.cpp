/*
 * Moves the roller by a velocity that StartRoll sets and gravity changes, until PauseMove,
 * scheduled in Start, disables the component.
 */
#include "level/die_effect.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& DieEffect::Methods() {
  static const MethodTable table = MethodTable().Add("PauseMove", &DieEffect::PauseMove);
  return table;
}

void DieEffect::Start() { Invoke("PauseMove", kFlingSeconds); }

void DieEffect::Update() {
  const float dt = time().deltaTime;
  // Speed changes before position, so a 0.02 s frame already moves with 2.4 less upward speed.
  vyPos -= kGravity * dt;
  transform().SetPosition(transform().position() + Vector3(vxPos, vyPos, vzPos) * dt);
  transform().Rotate(Vector3(kTumbleDegreesPerSecond * dt, 0, 0), Space::Self);
}

void DieEffect::StartRoll(Vector3 velocity) {
  vxPos = velocity.x;
  vyPos = velocity.y;
  vzPos = velocity.z;
  SetEnabled(true);
}

void DieEffect::PauseMove() { SetEnabled(false); }

}  // namespace tarvolo
