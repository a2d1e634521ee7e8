// The view the renderer draws: orthographic (the game's cameras) or perspective, placed by its
// object's transform, with a background colour. Screen points are in pixels with the origin
// at the bottom left, as the input reports them; the screen is the engine's screenSize().
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace tarvolo {

class Camera : public Component {
  TARVOLO_COMPONENT(Camera)

 public:
  /// The tag that marks the main camera.
  static constexpr const char* kMainCameraTag = "MainCamera";

  bool wantsUpdates() const override { return false; }

  bool orthographic = true;
  float orthographicSize = 5;  ///< half the view's height, in world units
  float fieldOfView = 60;      ///< vertical, in degrees, when not orthographic
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor = Color::FromBytes(49, 77, 121);

  /// The first active camera tagged "MainCamera", else the first active camera, or nullptr.
  static Camera* Main(const Engine& engine);

  Vector2 screenSize() const;
  /// Screen width over height.
  float aspect() const;

  /// x and y from 0 to 1 across the view (bottom left 0, 0); z the distance in front of the
  /// camera along its forward.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  /// x and y in pixels; z the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// The world point at screen pixel (x, y), z units in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

 private:
  /// Half the view's width and height at distance `depth`.
  Vector2 HalfExtentsAt(float depth) const;
};

}  // namespace tarvolo
