/*
 * Fire picks the firing point and Shoot does the rest: it shows the flash, launches a bullet and
 * lifts the gun. Two delayed calls by name hide the flash and lower the gun.
 */
#include "level/enemy_gun_controller.h"

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"

namespace tarvolo {

const MethodTable& EnemyGunController::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("hideMuzzle", &EnemyGunController::hideMuzzle)
                                       .Add("ResetRecoil", &EnemyGunController::ResetRecoil);
  return table;
}

void EnemyGunController::Fire() {
  const GameObject* muzzlePoint = firePos.Get();
  // Without a firing point the shot leaves from the gun's own transform.
  const Transform& from = muzzlePoint ? muzzlePoint->transform() : transform();
  Shoot(from.position(), from.rotation(), from.forward());
}

void EnemyGunController::Shoot(Vector3 position, Quaternion rotation, Vector3 forward) {
  if (GameObject* flash = muzzle.Get()) flash->SetActive(true);
  Invoke("hideMuzzle", kMuzzleFlashSeconds);

  // If no bullet can be created, the flash and the kick still play.
  if (GameObject* bullet = engine().Instantiate(bulletTemplate, position, rotation)) {
    bullet->transform().SetForward(forward);
    bullet->SetActive(true);
    if (auto* body = bullet->GetComponent<Rigidbody>()) body->velocity = forward * speed;
  }
  // Sets an absolute local position, and ResetRecoil returns to zero, so the gun has to rest at
  // its parent's origin.
  transform().SetLocalPosition(Vector3(0, kRecoilLift, 0));
  Invoke("ResetRecoil", kRecoilSeconds);
}

void EnemyGunController::hideMuzzle() {
  if (GameObject* flash = muzzle.Get()) flash->SetActive(false);
}

void EnemyGunController::ResetRecoil() { transform().SetLocalPosition(Vector3::zero()); }

}  // namespace tarvolo
