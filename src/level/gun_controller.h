// The player's gun: one bullet per Fire, from the muzzle point along its forward, tilted up or
// down a little on higher levels, with a muzzle flash and a kick of the gun.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tarvolo {

class GunController : public Component {
  TARVOLO_COMPONENT(GunController)

 public:
  static constexpr int kTypeShowsShell = 2;
  static constexpr float kMuzzleFlashSeconds = 1;
  static constexpr float kShellBackSeconds = 1.5f;
  static constexpr float kRecoilSeconds = 0.05f;
  static constexpr float kRecoilLift = 0.2f;

  int bulletNumber = 1;
  int damage = 10;
  /// The player's bullet template.
  std::string bulletTemplate;
  Handle<GameObject> muzzle;
  Handle<GameObject> firePos;
  /// Bullet speed, units per second.
  float speed = 50;
  int gunId = 0;
  int type = 1;
  /// The loaded shell a type-2 gun shows on its model.
  Handle<GameObject> bulletDefaul;

  /// Fires one bullet.
  virtual void Fire();
  void SetGunParams(int _dam, int _bullet);
  int GunId() const { return gunId; }
  void SetGunId(int id) { gunId = id; }
  int Damage() const { return damage; }
  int BulletNumber() const { return bulletNumber; }

  void hideMuzzle();
  void ShowBulletDefault();
  void ResetRecoil();

  /// How many tilts a shot's spread draws from.
  static constexpr int kSpreadSteps = 6;

  /// The tilt in degrees about the bullet's own x axis for a shot on `level` with the draw
  /// `step` (0 to kSpreadSteps - 1); levels below 16 shoot straight.
  static float SpreadDegrees(int level, int step);

 protected:
  /// The flash, the bullet (created at `position` with `rotation`, then turned to `forward`
  /// and tilted by `tiltDegrees` about its own x axis), the shell and the kick of one shot.
  /// Returns the bullet, launched, or nullptr.
  GameObject* Shoot(Vector3 position, Quaternion rotation, Vector3 forward, float tiltDegrees);
};

}  // namespace tarvolo
