// Destroys its object once `dtime` seconds have passed. It looks every tenth frame only, so
// the object goes within ten frames after its time is up.
#pragma once

#include "engine/component.h"

namespace tarvolo {

class DestorySelf : public Component {
  TARVOLO_COMPONENT(DestorySelf)

 public:
  static constexpr long kCheckEveryFrames = 10;

  /// Seconds left.
  float dtime = 2;

  void Update() override;
};

}  // namespace tarvolo
