// The glowing streak behind a bullet in flight. It grows from the muzzle as the bullet flies,
// up to its full length, so a shot reads as a line drawn from the gun towards its mark
// without ever reaching back through the shooter.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace tarvolo {

class BulletTrail : public Component {
  TARVOLO_COMPONENT(BulletTrail)

 public:
  /// The streak's full length, in world units.
  float maxLength = 2.5f;

  void Awake() override;
  void LateUpdate() override;

 private:
  /// Stretches the streak (a shape of unit length along its local y, laid along the flight)
  /// back from the bullet.
  void Stretch(float length);

  Vector3 origin_;
};

}  // namespace tarvolo
