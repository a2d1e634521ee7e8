// The level camera's follower. The camera keeps a fixed offset from the target's projection
// onto the diagonal (-1, 0, 1) through the origin, along which every road climbs: running
// along the road moves the view, stepping across it does not.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tarvolo {

class SmoothCameraFollow : public Component {
  TARVOLO_COMPONENT(SmoothCameraFollow)

 public:
  static constexpr Vector3 kOffset{19, 14, -19};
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
};

}  // namespace tarvolo
