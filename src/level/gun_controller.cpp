/*
 * Turns one Fire call into a launched bullet and the timed effects around it. Fire picks the
 * muzzle pose and a spread tilt for the player's level, Shoot creates and launches the bullet, and
 * Fire then writes the gun's damage into it. Shoot also starts the flash, the kick and, for one
 * gun type, the hiding of the shell, and books a delayed Invoke to undo each.
 */
#include "level/gun_controller.h"

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "level/bullet_controller.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

void SetShown(const Handle<GameObject>& object, bool shown) {
  if (GameObject* target = object.Get()) target->SetActive(shown);
}

struct SpreadStep {
  int upToLevel;
  float perStep;
  float offset;
};
constexpr SpreadStep kSpread[] = {{50, 1.0f, -2.5f}, {100, 1.1f, -2.75f}, {200, 1.2f, -3.0f}, {500, 1.4f, -3.5f}};
constexpr SpreadStep kSpreadAbove500 = {0, 1.6f, -4.0f};
constexpr int kFirstLevelWithSpread = 16;

}  // namespace

const MethodTable& GunController::Methods() {
  // Shoot passes these exact strings to Invoke, so a name changed here must change there too.
  static const MethodTable table = MethodTable()
                                       .Add("hideMuzzle", &GunController::hideMuzzle)
                                       .Add("ShowBulletDefault", &GunController::ShowBulletDefault)
                                       .Add("ResetRecoil", &GunController::ResetRecoil);
  return table;
}

float GunController::SpreadDegrees(int level, int step) {
  if (level < kFirstLevelWithSpread) return 0;
  SpreadStep spread = kSpreadAbove500;
  // Rows must stay in rising order, as the first bound that is not below the level wins.
  for (const SpreadStep& candidate : kSpread) {
    if (level <= candidate.upToLevel) {
      spread = candidate;
      break;
    }
  }
  // The six steps lie evenly around zero without hitting it: level 60 uses the 100 row, so step 0
  // gives -2.75, step 2 gives -0.55 and step 5 gives 2.75.
  return spread.perStep * static_cast<float>(step) + spread.offset;
}

void GunController::Fire() {
  const GameObject* muzzlePoint = firePos.Get();
  const Transform& from = muzzlePoint ? muzzlePoint->transform() : transform();
  const int level = GameMaster::UserLevel();
  const float tilt = level >= kFirstLevelWithSpread ? SpreadDegrees(level, random().Range(0, kSpreadSteps)) : 0;
  if (GameObject* bullet = Shoot(from.position(), from.rotation(), from.forward(), tilt)) {
    if (auto* shot = bullet->GetComponent<BulletController>()) shot->SetDamage(damage);
  }
}

GameObject* GunController::Shoot(Vector3 position, Quaternion rotation, Vector3 forward, float tiltDegrees) {
  SetShown(muzzle, true);
  Invoke("hideMuzzle", kMuzzleFlashSeconds);

  GameObject* bullet = engine().Instantiate(bulletTemplate, position, rotation);
  if (bullet) {
    // Facing comes first, since setting it later would overwrite the tilt; the velocity below then
    // reads the tilted forward.
    bullet->transform().SetForward(forward);
    if (tiltDegrees != 0) bullet->transform().Rotate(Vector3(tiltDegrees, 0, 0), Space::Self);
  }
  if (type == kTypeShowsShell) {
    SetShown(bulletDefaul, false);
    Invoke("ShowBulletDefault", kShellBackSeconds);
  }
  if (bullet) {
    bullet->SetActive(true);
    if (auto* body = bullet->GetComponent<Rigidbody>()) body->velocity = bullet->transform().forward() * speed;
  }
  transform().SetLocalPosition(Vector3(0, kRecoilLift, 0));
  Invoke("ResetRecoil", kRecoilSeconds);
  return bullet;
}

void GunController::SetGunParams(int _dam, int _bullet) {
  damage = _dam;
  bulletNumber = _bullet;
}

void GunController::hideMuzzle() { SetShown(muzzle, false); }

void GunController::ShowBulletDefault() { SetShown(bulletDefaul, true); }

// The gun must rest at its parent's local origin, as the kick is undone by returning there.
void GunController::ResetRecoil() { transform().SetLocalPosition(Vector3::zero()); }

}  // namespace tarvolo
