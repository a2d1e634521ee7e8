// The duel's enemy guns and bullets. The local enemy's bullet kills only this device's own
// character and flies through the opponent's mirror; the mirror enemy's bullet is harmless.
#pragma once

#include "level/enemy_bullet_controller.h"
#include "level/enemy_gun_controller.h"

namespace tarvolo {

class LocalEnemyGunController : public EnemyGunController {
  TARVOLO_COMPONENT(LocalEnemyGunController)
};

class RemoteEnemyGunController : public EnemyGunController {
  TARVOLO_COMPONENT(RemoteEnemyGunController)

 public:
  /// One harmless bullet from `pos` along `dir`.
  void Fire(Vector3 pos, Vector3 dir) { Shoot(pos, Quaternion::identity(), dir); }
};

/// Kills only this device's own character; anything else, the opponent's mirror included, it
/// flies through.
class LocalEnemyBulletController : public EnemyBulletController {
  TARVOLO_COMPONENT(LocalEnemyBulletController)

 public:
  void OnTriggerEnter(Collider& other) override;
};

/// Ends on any character, the local one or the mirror, and does nothing else.
class RemoteEnemyBulletController : public EnemyBulletController {
  TARVOLO_COMPONENT(RemoteEnemyBulletController)

 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tarvolo
