// The duel's enemy guns and bullets. The local enemy's bullet kills only this device's own
// character and flies through the opponent's mirror; the mirror enemy's bullet is harmless.
#pragma once

#include "engine/component.h"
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

class LocalEnemyBulletController : public Component {
  TARVOLO_COMPONENT(LocalEnemyBulletController)

 public:
  static constexpr float kLifetime = 1;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  bool wantsUpdates() const override { return false; }
};

class RemoteEnemyBulletController : public Component {
  TARVOLO_COMPONENT(RemoteEnemyBulletController)

 public:
  static constexpr float kLifetime = 1;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  bool wantsUpdates() const override { return false; }
};

}  // namespace tarvolo
