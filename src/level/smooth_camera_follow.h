// The level camera's follower. The camera keeps a fixed offset from the target's projection
// onto the diagonal (-1, 0, 1) through the origin, along which every road climbs: running
// along the road moves the view, stepping across it does not. In a level the followed
// character sits a little below the middle of the view, so that the enemy at its post up the
// road stays clear of the top bar, on tall screens too and while the camera still trails a
// run; the home screen keeps the view its scene was laid out with.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tarvolo {

class SmoothCameraFollow : public Component {
  TARVOLO_COMPONENT(SmoothCameraFollow)

 public:
  /// The view of the home screen: 19 right, 14 up and 19 back of the followed point, which
  /// puts that point 1.3 units above the middle of the view.
  static constexpr Vector3 kOffset{19, 14, -19};
  /// The level camera's up direction (it looks 30 degrees down along the diagonal).
  static constexpr Vector3 kViewUp{-0.35355339f, 0.8660254f, 0.35355339f};
  /// While a level is played the camera rises this far along its up direction above the
  /// home screen's view, so the followed character shows that much lower on the screen.
  static constexpr float kFightLift = 2.5f;
  static constexpr float kEase = 2;

  Handle<GameObject> target;
  /// The target's bearing from the diagonal, its horizontal distance from the origin, and its
  /// coordinate along the diagonal.
  float alpha = 0;
  float HH = 0;
  float h = 0;
  /// The target's point on the diagonal, at the target's height.
  Vector3 tmp;

  void SetTarget(GameObject* newTarget) { target = newTarget; }
  void LateUpdate() override;

 private:
  /// How far the camera rises above the home screen's view: kFightLift once a level runs.
  float Lift() const;
};

}  // namespace tarvolo
