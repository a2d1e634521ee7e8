#include "level/smooth_camera_follow.h"

#include <cmath>

#include "engine/engine.h"
#include "level/game_controller.h"

namespace tarvolo {

namespace {
constexpr float kHalfSqrt2 = 0.70710677f;
}

const MethodTable& SmoothCameraFollow::Methods() {
  static const MethodTable table;
  return table;
}

void SmoothCameraFollow::LateUpdate() {
  const GameObject* followed = target.Get();
  if (!followed) return;
  const Vector3 position = followed->transform().position();
  alpha = std::atan2(position.z, position.x) - Mathf::PI / 4;
  HH = std::sqrt(position.x * position.x + position.z * position.z);
  h = HH * std::sin(alpha);
  tmp = Vector3(-kHalfSqrt2 * h, position.y, kHalfSqrt2 * h);
  const Vector3 offset = kOffset + kViewUp * Lift();
  transform().SetPosition(Vector3::Lerp(transform().position(), tmp + offset, kEase * time().deltaTime));
}

float SmoothCameraFollow::Lift() const {
  const GameController* level = GameController::Of(engine());
  return level && level->gameState != GameController::kGameNotRunning ? kFightLift : 0;
}

}  // namespace tarvolo
