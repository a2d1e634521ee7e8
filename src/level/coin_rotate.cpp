/*
 * Spins the coin about its own y axis, scaled by frame time to keep the rate steady.
 */
#include "level/coin_rotate.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& CoinRotate::Methods() {
  static const MethodTable table;
  return table;
}

void CoinRotate::Update() { transform().Rotate(Vector3(0, kDegreesPerSecond * time().deltaTime, 0), Space::Self); }

}  // namespace tarvolo
