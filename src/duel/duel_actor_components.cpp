/*
 * Ties the duel's actor classes to the names that templates use for them. Every role comes as a
 * pair, a Local class for what this device runs and a Remote class for the mirror of the
 * opponent's, and both halves are registered here under their own class names.
 */
#include "duel/duel_actor_components.h"

#include "duel/duel_animators.h"
#include "duel/duel_enemy_guns.h"
#include "duel/duel_guns.h"
#include "duel/local_enemy_controller.h"
#include "duel/local_player_controller.h"
#include "duel/remote_enemy_controller.h"
#include "duel/remote_player_controller.h"
#include "engine/animation/animator.h"
#include "engine/render/mesh_look.h"
#include "engine/template/component_registry.h"
#include "level/actor_registration.h"

namespace tarvolo {

void RegisterDuelActorComponents(ComponentRegistry& registry) {
  RegisterCharacter<LocalPlayerController>(registry, "LocalPlayerController");
  RegisterCharacter<RemotePlayerController>(registry, "RemotePlayerController");
  RegisterEnemy<LocalEnemyController>(registry, "LocalEnemyController");
  RegisterEnemy<RemoteEnemyController>(registry, "RemoteEnemyController");
  RegisterGun<LocalGunController>(registry, "LocalGunController");
  RegisterGun<RemoteGunController>(registry, "RemoteGunController");
  // Bullets and animators are registered by name alone, while characters, enemies and guns go
  // through helpers shared with the level's actors.
  registry.Register<LocalBulletController>("LocalBulletController");
  registry.Register<RemoteBulletController>("RemoteBulletController");
  RegisterEnemyGun<LocalEnemyGunController>(registry, "LocalEnemyGunController");
  RegisterEnemyGun<RemoteEnemyGunController>(registry, "RemoteEnemyGunController");
  registry.Register<LocalEnemyBulletController>("LocalEnemyBulletController");
  registry.Register<RemoteEnemyBulletController>("RemoteEnemyBulletController");
  // The animators need entries of their own, because the table of an animator decides whether a
  // footstep event makes a sound.
  registry.Register<LocalPlayerAnimator>("LocalPlayerAnimator");
  registry.Register<RemotePlayerAnimator>("RemotePlayerAnimator");
  registry.Register<LocalEnemyAnimator>("LocalEnemyAnimator");
  registry.Register<RemoteEnemyAnimator>("RemoteEnemyAnimator");
}

}  // namespace tarvolo
