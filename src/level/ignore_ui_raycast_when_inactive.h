// A UI element that takes pointer hits only while its object is active in the scene.
#pragma once

#include "engine/component.h"
#include "engine/ui/graphic.h"

namespace tarvolo {

class IgnoreUiRaycastWhenInactive : public Component, public UiHitFilter {
  TARVOLO_COMPONENT(IgnoreUiRaycastWhenInactive)

 public:
  bool wantsUpdates() const override { return false; }
  bool AcceptsUiHit() const override;
};

}  // namespace tarvolo
