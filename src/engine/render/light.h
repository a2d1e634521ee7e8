// A light the renderer shades lit looks with. A directional light shines along its object's
// forward; a point light from its object's position, fading out at `range`; an ambient light
// adds its colour everywhere. A disabled light gives no light.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace tarvolo {

enum class LightKind { Directional, Point, Ambient };

class Light : public Component {
  TARVOLO_COMPONENT(Light)

 public:
  bool wantsUpdates() const override { return false; }

  LightKind kind = LightKind::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;
};

}  // namespace tarvolo
