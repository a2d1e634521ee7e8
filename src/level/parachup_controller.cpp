#include "level/parachup_controller.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& ParachupController::Methods() {
  static const MethodTable table;
  return table;
}

void ParachupController::Update() {
  const float dt = time().deltaTime;
  speedUp += kAcceleration * dt;
  // The world direction is applied along the carrier's own, spinning axes: it drifts off in
  // a widening spiral rather than straight up.
  const Vector3 direction = (target - transform().position()).normalized();
  transform().Translate(direction * speedUp * dt, Space::Self);
  transform().Rotate(Vector3(0, rotSpeed * dt, 0), Space::Self);
}

void ParachupController::MoveToTargetOut(Vector3 exitPoint) {
  target = exitPoint;
  engine().Destroy(&gameObject(), kLifetimeAfterLanding);
}

}  // namespace tarvolo
