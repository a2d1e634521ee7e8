/*
 * Assembles the duel's actors from code and puts two devices into one room for the tests to step.
 * A Device registers small bullet and dust templates on its own engine, and its Make functions
 * join colliders, tags, a gun and a NetworkView into an actor that reports to the device's
 * ArenaProbe. The guns name their bullets by template, so the registration in the Device
 * constructor has to come before the first shot. DuelActorsTest then advances both engines in
 * step.
 */
#include "duel_actors_fixture.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/particle_emitter.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "level/layers.h"
#include "profile/game_master.h"

namespace tarvolo::testing {

namespace {

// The offset is relative to the parent, so nested calls add up: with a hand at (0.6, 1.2, 0.3), a
// FirePos 0.5 ahead sits at (0.6, 1.2, 0.8) from an unturned character.
GameObject* Child(Engine& engine, const char* name, Transform& parent, Vector3 at = Vector3::zero()) {
  GameObject* child = engine.CreateObject(name, &parent);
  child->transform().SetLocalPosition(at);
  return child;
}

// The layer decides through the collision matrix what the bullet can meet. Gravity is off, so it
// doesn't drop in flight. The controller goes on last, when the collider and the body are already
// there.
template <class Controller>
GameObject* BuildBullet(Engine& engine, Transform* parent, int layer) {
  GameObject* bullet = engine.CreateObject("Bullet", parent);
  bullet->SetLayer(layer);
  auto* sphere = bullet->AddComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 0.05f;
  bullet->AddComponent<Rigidbody>()->useGravity = false;
  bullet->AddComponent<Controller>();
  return bullet;
}

// The template name must be registered on the same engine. The fields are filled after
// AddComponent, so the controller can't count on them while it is being added.
template <class Gun>
Gun& BuildGun(Engine& engine, Transform& hand, const char* bulletTemplate) {
  GameObject* gun = Child(engine, "Gun", hand);
  GameObject* muzzle = Child(engine, "Muzzle", gun->transform(), Vector3(0, 0, 0.55f));
  muzzle->SetActive(false);
  auto* controller = gun->AddComponent<Gun>();
  controller->bulletTemplate = bulletTemplate;
  controller->firePos = Child(engine, "FirePos", gun->transform(), Vector3(0, 0, 0.5f));
  controller->muzzle = muzzle;
  return *controller;
}

// The capsule is centred at half its height, so it stands on the character's origin and reaches
// from 0 to 1.4. The caller picks the layer, which differs between a local player and a mirror.
GameObject* BuildCharacter(Engine& engine, int viewId, Vector3 at, int layer) {
  GameObject* character = engine.CreateObject("Character");
  character->SetTag(PlayerController::kTag);
  character->SetLayer(layer);
  auto* body = character->AddComponent<CapsuleCollider>();
  body->isTrigger = true;
  body->radius = 0.3f;
  body->height = 1.4f;
  body->center = Vector3(0, 0.7f, 0);
  character->transform().SetPosition(at);
  character->AddComponent<NetworkView>()->SetViewId(viewId);
  return character;
}

// Head and body are separate tagged children, so a hit can tell them apart; the root carries no
// collider. The body reaches from 0 to 1.4 and the head from 1.32 to 1.88, so they overlap by
// 0.08: aim well above 1.4 for a clear head shot. Every enemy made here has id 7.
template <class Enemy, class Gun>
Enemy& BuildEnemy(Engine& engine, int viewId, const char* bulletTemplate) {
  GameObject* enemy = engine.CreateObject("Enemy");
  GameObject* body = Child(engine, "Body", enemy->transform());
  body->SetTag(EnemyController::kBodyTag);
  body->SetLayer(layers::kEnemyHit);
  auto* capsule = body->AddComponent<CapsuleCollider>();
  capsule->isTrigger = true;
  capsule->radius = 0.3f;
  capsule->height = 1.4f;
  capsule->center = Vector3(0, 0.7f, 0);
  GameObject* head = Child(engine, "Head", enemy->transform(), Vector3(0, 1.6f, 0));
  head->SetTag(EnemyController::kHeadTag);
  head->SetLayer(layers::kEnemyHit);
  auto* sphere = head->AddComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 0.28f;
  GameObject* hand = Child(engine, "GunHand", enemy->transform(), Vector3(0.6f, 1.2f, 0.3f));
  auto& gun = BuildGun<Gun>(engine, hand->transform(), bulletTemplate);
  auto* controller = enemy->AddComponent<Enemy>();
  controller->enemyId = 7;
  controller->enemyGun = hand;
  controller->scriptEnemyGunController = &gun;
  enemy->AddComponent<NetworkView>()->SetViewId(viewId);
  return *controller;
}

}  // namespace

const MethodTable& ArenaProbe::Methods() {
  static const MethodTable table;
  return table;
}

// Matches the whole line, argument included: after "Damage 10" and "Damage 20", Count("Damage") is
// 0 and Count("Damage 10") is 1.
int ArenaProbe::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The members are set up in the order the header declares them: `engine` refers into `player`, and
// `arena` is created on `engine`. Declaring them in another order would use a reference before it
// is bound.
Device::Device(LoopbackNetwork& network)
    : player([&network](Engine& e) -> NetworkService& { return e.AddSystem<LoopbackClient>(network); }),
      engine(player.engine),
      arena(*engine.CreateObject("Arena")->AddComponent<ArenaProbe>()) {
  ApplyLevelCollisionMatrix(PhysicsWorld::Of(engine));
  engine.RegisterTemplate(kLocalBulletTemplate, [](Engine& e, Transform* parent) {
    return BuildBullet<LocalBulletController>(e, parent, layers::kPlayerBullet);
  });
  engine.RegisterTemplate(kRemoteBulletTemplate, [](Engine& e, Transform* parent) {
    return BuildBullet<RemoteBulletController>(e, parent, layers::kPlayerBullet);
  });
  engine.RegisterTemplate(kLocalEnemyBulletTemplate, [](Engine& e, Transform* parent) {
    return BuildBullet<LocalEnemyBulletController>(e, parent, layers::kEnemyBullet);
  });
  engine.RegisterTemplate(kRemoteEnemyBulletTemplate, [](Engine& e, Transform* parent) {
    return BuildBullet<RemoteEnemyBulletController>(e, parent, layers::kEnemyBullet);
  });
  engine.RegisterTemplate("Effect/DustEffect", [](Engine& e, Transform* parent) {
    GameObject* dust = e.CreateObject("Dust", parent);
    dust->AddComponent<ParticleEmitter>()->playOnAwake = false;
    return dust;
  });
}

// The hand, gun and arena are all linked before the engine steps again, so the player's first
// frame finds them set.
LocalPlayerController& Device::MakeLocalPlayer(int viewId, Vector3 at) {
  GameObject* character = BuildCharacter(engine, viewId, at, layers::kPlayer);
  GameObject* hand = Child(engine, "GunHand", character->transform(), Vector3(0.6f, 1.2f, 0.3f));
  auto& gun = BuildGun<LocalGunController>(engine, hand->transform(), kLocalBulletTemplate);
  auto* player = character->AddComponent<LocalPlayerController>();
  player->gunHandle = hand;
  player->scriptGunController = &gun;
  player->SetGameController(&arena);
  return *player;
}

// Differs from the local player in its controllers, its bullet and its layer, which is kDefault
// instead of kPlayer.
RemotePlayerController& Device::MakeMirrorPlayer(int viewId, Vector3 at) {
  GameObject* character = BuildCharacter(engine, viewId, at, layers::kDefault);
  GameObject* hand = Child(engine, "GunHand", character->transform(), Vector3(0.6f, 1.2f, 0.3f));
  auto& gun = BuildGun<RemoteGunController>(engine, hand->transform(), kRemoteBulletTemplate);
  auto* mirror = character->AddComponent<RemotePlayerController>();
  mirror->gunHandle = hand;
  mirror->scriptGunController = &gun;
  mirror->SetGameController(&arena);
  return *mirror;
}

// Waits 100 units below the origin, out of the way of the other actors, until a test sends it
// along a leg.
LocalEnemyController& Device::MakeLocalEnemy(int viewId, int enemyType) {
  auto& enemy = BuildEnemy<LocalEnemyController, LocalEnemyGunController>(engine, viewId, kLocalEnemyBulletTemplate);
  enemy.enemyType = enemyType;
  enemy.transform().SetPosition(Vector3(0, -100, 0));
  enemy.SetGameController(&arena);
  return enemy;
}

RemoteEnemyController& Device::MakeMirrorEnemy(int viewId, Vector3 at) {
  auto& mirror = BuildEnemy<RemoteEnemyController, RemoteEnemyGunController>(engine, viewId, kRemoteEnemyBulletTemplate);
  mirror.transform().SetPosition(at);
  mirror.SetGameController(&arena);
  return mirror;
}

// For a post at (0, 0, 5) the path point lies at (0, 0, 7), so the last stretch runs toward −z.
// The path point must come first in the leg. Each call creates two new objects.
Leg Device::EnemyLeg(Vector3 post) {
  GameObject* beyond = engine.CreateObject("p_1");
  beyond->transform().SetPosition(post + Vector3(0, 0, 2));
  GameObject* postPoint = engine.CreateObject("p_e1");
  postPoint->transform().SetPosition(post);
  return {RoadPoint{RoadPointKind::Path, beyond}, RoadPoint{RoadPointKind::EnemyPost, postPoint}};
}

// Steps this device's engine alone, so the other device falls behind by the frames used. The loop
// gives up after 600 frames, 10 s of game time. A failed ASSERT leaves only this function, and the
// calling test goes on.
void Device::BringToPost(LocalEnemyController& enemy, Vector3 post) {
  enemy.GoToAttackPoint(EnemyLeg(post), EnemyController::kGoOrdinary);
  for (int frame = 0; frame < 600 && enemy.enemyState != EnemyController::kWaiting; ++frame) engine.RunFrames(1, kFrame);
  ASSERT_EQ(enemy.enemyState, EnemyController::kWaiting);
}

// Looks at root objects only, so one parented under another is not found. An object already marked
// for destruction is left out even though it is still in the scene.
std::vector<GameObject*> Device::Live(const std::string& name) {
  std::vector<GameObject*> found;
  for (GameObject* root : engine.activeScene()->rootObjects()) {
    if (root->name() == name && !root->destroyRequested()) found.push_back(root);
  }
  return found;
}

// The master asks for a match first and gets three frames before the guest asks, so the two
// requests don't run side by side. Only the master's engine has a GameMaster.
DuelActorsTest::DuelActorsTest() {
  master = std::make_unique<Device>(network_);
  guest = std::make_unique<Device>(network_);
  master->engine.CreateObject("GameMaster")->AddComponent<GameMaster>();
  master->player.Matchmake("1", DuelProperties());
  RunFrames(3);
  guest->player.Matchmake("1", DuelProperties());
  RunFrames(3);
}

// One frame each in turn keeps the two clocks at most a frame apart; running all of one engine's
// frames first would let it get ahead of the other.
void DuelActorsTest::RunFrames(int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    master->engine.RunFrames(1, kFrame);
    guest->engine.RunFrames(1, kFrame);
  }
}

// Rounds to the nearest frame, so 0.5 s stays 30 frames even if the float division lands just
// under 30.
void DuelActorsTest::RunSeconds(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / kFrame))); }

}  // namespace tarvolo::testing
