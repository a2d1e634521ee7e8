// Scrolls the main texture of a look sideways (conveyor belts, water), wrapping the offset
// so it stays within (-3, 0].
#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace tarvolo {

class MeshLook;

class ScrollUV : public Component {
  TARVOLO_COMPONENT(ScrollUV)

 public:
  static constexpr float kWrap = 3;

  /// Texture widths per second.
  float scrollSpeed = 2;
  float offset = 0;
  /// The look whose texture scrolls; the look on this object when left empty.
  Handle<MeshLook> rend;

  void Awake() override;
  void Update() override;
};

}  // namespace tarvolo
