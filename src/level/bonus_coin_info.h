// The value of a 3D coin: what the player is credited on touching it.
#pragma once

#include "engine/component.h"

namespace tarvolo {

class BonusCoinInfo : public Component {
  TARVOLO_COMPONENT(BonusCoinInfo)

 public:
  int bonusValue = 1;

  bool wantsUpdates() const override { return false; }
  int BonusValue() const { return bonusValue; }
  void SetBonusValue(int value) { bonusValue = value; }
};

}  // namespace tarvolo
