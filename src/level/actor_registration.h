// The template fields of the level's character, enemy and gun components, registered under a
// name for them or for a component derived from them (the duel's local and mirrored actors).
#pragma once

#include "engine/template/component_registry.h"
#include "level/enemy_controller.h"
#include "level/enemy_gun_controller.h"
#include "level/gun_controller.h"
#include "level/player_controller.h"

namespace tarvolo {

// The member pointers name PlayerController, so Character has to be that class or one derived from
// it. A derived component then takes the same template fields without listing them again.
template <class Character>
void RegisterCharacter(ComponentRegistry& registry, const char* name) {
  registry.Register<Character>(name)
      .Ref("ani", &PlayerController::ani)
      .Ref("gunHandle", &PlayerController::gunHandle)
      .Ref("circleRenderer", &PlayerController::circleRenderer);
}

// Enemy has to be EnemyController or derive from it. The strings are the keys under which
// templates name these members, so changing one cuts off templates that still use the old
// spelling.
template <class Enemy>
void RegisterEnemy(ComponentRegistry& registry, const char* name) {
  registry.Register<Enemy>(name)
      .Field("enemyId", &EnemyController::enemyId)
      .Ref("scriptEnemyGunController", &EnemyController::scriptEnemyGunController)
      .Ref("ani", &EnemyController::ani)
      .Ref("enemyGun", &EnemyController::enemyGun)
      .Field("hp", &EnemyController::hp)
      .Field("enemyType", &EnemyController::enemyType);
}

// Gun has to be GunController or derive from it. The key "bulletDefaul" is spelled like its
// member.
template <class Gun>
void RegisterGun(ComponentRegistry& registry, const char* name) {
  registry.Register<Gun>(name)
      .Field("bulletTemplate", &GunController::bulletTemplate)
      .Ref("muzzle", &GunController::muzzle)
      .Ref("firePos", &GunController::firePos)
      .Field("speed", &GunController::speed)
      .Field("type", &GunController::type)
      .Ref("bulletDefaul", &GunController::bulletDefaul);
}

// Binds to EnemyGunController and takes four fields where RegisterGun takes six: there is no type
// and no bulletDefaul here.
template <class Gun>
void RegisterEnemyGun(ComponentRegistry& registry, const char* name) {
  registry.Register<Gun>(name)
      .Ref("muzzle", &EnemyGunController::muzzle)
      .Field("bulletTemplate", &EnemyGunController::bulletTemplate)
      .Ref("firePos", &EnemyGunController::firePos)
      .Field("speed", &EnemyGunController::speed);
}

}  // namespace tarvolo
