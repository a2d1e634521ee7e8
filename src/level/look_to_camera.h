// Keeps its object facing along a fixed direction: the camera's view of the level, so flat
// signs and markers stay readable.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace tarvolo {

class LookToCamera : public Component {
  TARVOLO_COMPONENT(LookToCamera)

 public:
  Vector3 camForward{-0.7f, -0.3f, 0.7f};

  void Update() override;
};

}  // namespace tarvolo
