#include "level/smooth_camera_follow.h"

#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "level/game_controller.h"
#include "level/level_tables.h"

namespace tarvolo {

namespace {
constexpr float kHalfSqrt2 = 0.70710677f;
/// Where kOffset puts the followed point above the middle of the view.
constexpr float kHomePointAboveMiddle = 1.3f;
}  // namespace

const MethodTable& SmoothCameraFollow::Methods() {
  static const MethodTable table;
  return table;
}

void SmoothCameraFollow::LateUpdate() {
  const GameObject* followed = target.Get();
  if (!followed) return;
  const Vector3 position = followed->transform().position();
  const Vector3 velocity = TargetVelocity(position);
  const bool fight = InFight();
  const Vector3 goal = fight ? FightView(position, velocity) : HomeView(position);
  transform().SetPosition(Vector3::Lerp(transform().position(), goal, (fight ? kFightEase : kEase) * time().deltaTime));
  EaseSize(fight);
}

Vector3 SmoothCameraFollow::TargetVelocity(Vector3 position) {
  const float frame = time().deltaTime;
  const bool sameTarget = lastTarget_ == target.Get();
  Vector3 velocity = sameTarget && frame > 0 ? (position - lastPosition_) / frame : Vector3();
  if (velocity.magnitude() > kMaxLeadSpeed) velocity = Vector3();
  lastTarget_ = target.Get();
  lastPosition_ = position;
  return velocity;
}

Vector3 SmoothCameraFollow::HomeView(Vector3 position) {
  alpha = std::atan2(position.z, position.x) - Mathf::PI / 4;
  HH = std::sqrt(position.x * position.x + position.z * position.z);
  h = HH * std::sin(alpha);
  tmp = Vector3(-kHalfSqrt2 * h, position.y, kHalfSqrt2 * h);
  return tmp + kOffset;
}

Vector3 SmoothCameraFollow::FightView(Vector3 position, Vector3 velocity) const {
  const GameController* level = GameController::Of(engine());
  Vector3 framed = position + velocity / kFightEase;
  // The boss's arrival points the camera at the stop the player is about to run to: framed
  // with its post, that is the view the fight there will have.
  const bool fighting = level && level->gameState == GameController::kGameRunning &&
                        level->playerState != GameController::kPlayerToGate;
  if (const std::optional<Vector3> post = fighting ? level->NextFightPost() : std::nullopt) {
    framed = (framed + *post) * 0.5f;
  }
  // Lowering the camera along its up direction by d shows the framed point d higher.
  const float lift = kHomePointAboveMiddle + kCharacterHalfHeight + kFightViewAbove * kFightOrthographicSize;
  return framed + kOffset + kViewUp * lift;
}

bool SmoothCameraFollow::InFight() const {
  const GameController* level = GameController::Of(engine());
  return level && level->gameState != GameController::kGameNotRunning;
}

void SmoothCameraFollow::EaseSize(bool fight) {
  Camera* camera = gameObject().GetComponent<Camera>();
  if (!camera) return;
  const Vector2 screen = engine().screenSize();
  const float home = screen.x > 0 ? CameraFitForAspect(screen.y / screen.x).orthographicSize : camera->orthographicSize;
  const float goal = fight ? kFightOrthographicSize : home;
  camera->orthographicSize = Mathf::Lerp(camera->orthographicSize, goal, kEase * time().deltaTime);
}

}  // namespace tarvolo
