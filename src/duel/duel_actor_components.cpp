#include "duel/duel_actor_components.h"

#include "duel/duel_animators.h"
#include "engine/animation/animator.h"
#include "engine/render/mesh_look.h"
#include "duel/duel_enemy_guns.h"
#include "duel/duel_guns.h"
#include "duel/local_enemy_controller.h"
#include "duel/local_player_controller.h"
#include "duel/remote_enemy_controller.h"
#include "duel/remote_player_controller.h"
#include "engine/template/component_registry.h"

namespace tarvolo {

namespace {

template <class Character>
void RegisterCharacter(ComponentRegistry& registry, const char* name) {
  registry.Register<Character>(name)
      .Ref("ani", &PlayerController::ani)
      .Ref("gunHandle", &PlayerController::gunHandle)
      .Ref("circleRenderer", &PlayerController::circleRenderer);
}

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

template <class Gun>
void RegisterEnemyGun(ComponentRegistry& registry, const char* name) {
  registry.Register<Gun>(name)
      .Ref("muzzle", &EnemyGunController::muzzle)
      .Field("bulletTemplate", &EnemyGunController::bulletTemplate)
      .Ref("firePos", &EnemyGunController::firePos)
      .Field("speed", &EnemyGunController::speed);
}

}  // namespace

void RegisterDuelActorComponents(ComponentRegistry& registry) {
  RegisterCharacter<LocalPlayerController>(registry, "LocalPlayerController");
  RegisterCharacter<RemotePlayerController>(registry, "RemotePlayerController");
  RegisterEnemy<LocalEnemyController>(registry, "LocalEnemyController");
  RegisterEnemy<RemoteEnemyController>(registry, "RemoteEnemyController");
  RegisterGun<LocalGunController>(registry, "LocalGunController");
  RegisterGun<RemoteGunController>(registry, "RemoteGunController");
  registry.Register<LocalBulletController>("LocalBulletController");
  registry.Register<RemoteBulletController>("RemoteBulletController");
  RegisterEnemyGun<LocalEnemyGunController>(registry, "LocalEnemyGunController");
  RegisterEnemyGun<RemoteEnemyGunController>(registry, "RemoteEnemyGunController");
  registry.Register<LocalEnemyBulletController>("LocalEnemyBulletController");
  registry.Register<RemoteEnemyBulletController>("RemoteEnemyBulletController");
  registry.Register<LocalPlayerAnimator>("LocalPlayerAnimator");
  registry.Register<RemotePlayerAnimator>("RemotePlayerAnimator");
  registry.Register<LocalEnemyAnimator>("LocalEnemyAnimator");
  registry.Register<RemoteEnemyAnimator>("RemoteEnemyAnimator");
}

}  // namespace tarvolo
