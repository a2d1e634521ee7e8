// Keeps a UI element upright while what it sits on turns: the symbols on the boss reward
// wheel read the right way up however far the wheel has turned.
#pragma once

#include "engine/component.h"

namespace tarvolo {

class KeepUpright : public Component {
  TARVOLO_COMPONENT(KeepUpright)

 public:
  void LateUpdate() override;
};

}  // namespace tarvolo
