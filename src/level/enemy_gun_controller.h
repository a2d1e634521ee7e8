// The enemy's gun: one bullet straight along the muzzle's forward, with a flash and a kick.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tarvolo {

class EnemyGunController : public Component {
  TARVOLO_COMPONENT(EnemyGunController)

 public:
  static constexpr float kMuzzleFlashSeconds = 1;
  static constexpr float kRecoilSeconds = 0.05f;
  static constexpr float kRecoilLift = 0.18f;

  Handle<GameObject> muzzle;
  /// The enemy's bullet template.
  std::string bulletTemplate;
  Handle<GameObject> firePos;
  /// Bullet speed, units per second.
  float speed = 40;

  void Fire();
  void hideMuzzle();
  void ResetRecoil();

 protected:
  /// The flash, one bullet from `position` along `forward` and the kick.
  void Shoot(Vector3 position, Quaternion rotation, Vector3 forward);
};

}  // namespace tarvolo
