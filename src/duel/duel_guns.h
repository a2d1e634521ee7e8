// The duel's guns and bullets of the two characters. The local character's gun fires exactly
// along its muzzle, and its bullets hurt only this device's own enemies. The mirror's gun fires
// from the points and directions the opponent sent, and its bullets only leave blood on the
// mirrors of the opponent's enemies.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/game_object.h"
#include "level/bullet_controller.h"
#include "level/gun_controller.h"

namespace tarvolo {

class LocalGunController : public GunController {
  TARVOLO_COMPONENT(LocalGunController)

 public:
  /// One bullet along the muzzle's forward, whatever the level.
  void Fire() override;
};

class RemoteGunController : public GunController {
  TARVOLO_COMPONENT(RemoteGunController)

 public:
  /// Bullets a mirror shows at once: two volleys of the largest gun (six bullets, each
  /// flying a second) and some; an opponent who sends more shots sees them dropped.
  static constexpr std::size_t kMostBulletsInFlight = 16;

  using GunController::Fire;
  /// One harmless bullet from `pos` along `forw`.
  void Fire(Vector3 pos, Vector3 forw);

 private:
  std::vector<Handle<GameObject>> inFlight_;
};

class LocalBulletController : public BulletController {
  TARVOLO_COMPONENT(LocalBulletController)

 protected:
  std::optional<int> Strike(GameObject& root, bool head) override;
  void ShowBlood(int enemyId, Vector3 point, Vector3 normal, Vector3 right) override;
  void ShowWallImpact(Vector3 point, Vector3 normal, Vector3 right) override;
};

class RemoteBulletController : public LocalBulletController {
  TARVOLO_COMPONENT(RemoteBulletController)

 protected:
  /// It deals no damage: the opponent's device alone decides its enemies' fate.
  std::optional<int> Strike(GameObject& root, bool head) override;
};

}  // namespace tarvolo
