// A filled image that sweeps from empty to full over `duration` seconds each time the
// component is enabled: the boss health bar's short animation as it appears.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace tarvolo {

class Image;

class FillSweep : public Component {
  TARVOLO_COMPONENT(FillSweep)

 public:
  float duration = 0.3f;
  Handle<Image> image;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace tarvolo
