// A small single-player level built in code, for tests and benchmarks: a straight road along
// the diagonal with a fight every 12 units, a character, enemies, guns, bullets and effects
// made of plain shapes, and a home scene with a camera and the level controller. Nothing
// here reads the game's assets, so the level code is tested apart from the content.
#pragma once

#include <cmath>
#include <memory>
#include <iterator>
#include <string>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_look.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/bonus_coin_info.h"
#include "level/bullet_controller.h"
#include "level/coin_move.h"
#include "level/coin_rotate.h"
#include "level/def_controller.h"
#include "level/die_effect.h"
#include "level/enemy_bullet_controller.h"
#include "level/enemy_controller.h"
#include "level/enemy_gun_controller.h"
#include "level/game_controller.h"
#include "level/gun_controller.h"
#include "level/layers.h"
#include "level/level_tables.h"
#include "level/parachup_controller.h"
#include "level/player_controller.h"
#include "level/smooth_camera_follow.h"
#include "profile/catalogue.h"

namespace tarvolo::testing {

/// Along the road: the unit diagonal (-1, 0, 1) / sqrt 2.
inline const Vector3 kRoadDirection = Vector3(-1, 0, 1).normalized();
/// The road's height: the home spot's.
inline constexpr float kRoadHeight = 1.25f;
/// Distance from one stop to the next; the post stands kPostAhead beyond its stop.
inline constexpr float kFightLength = 12;
// Half a fight length, so the post and the entry point 2 units beyond it both lie before the next
// stop, 12 units on.
inline constexpr float kPostAhead = 6;
// Gives 4 * 40 + 1 = 161 road points, the last of them 482 units from home.
inline constexpr int kFights = 40;
/// Enemy health in the test templates, and their hit zones.
inline constexpr int kEnemyHp = 20;
/// Boss health in the test templates, before the level's factor.
inline constexpr int kBossHp = 100;
// Centre of the head sphere. With its radius of 0.28 it covers heights 1.22 to 1.78, so it
// overlaps the top of the body capsule, which ends at 1.4.
inline constexpr float kHeadHeight = 1.5f;
// Centre of the body capsule, half its height of 1.4, so the capsule starts at the enemy's feet. A
// level shot from the gun hand at height 1.0 meets the body and passes below the head.
inline constexpr float kBodyCentreHeight = 0.7f;
/// The gun hand, and with it the muzzle, relative to the character's feet.
inline const Vector3 kGunHandPosition{0.6f, 1.0f, 0};
// These names are the keys that link the two halves of the test level: RegisterTestLevelTemplates
// registers a builder under each, and the guns and the controller ask for them by the same name.
inline constexpr const char* kPlayerBulletTemplate = "Bullets/TestBullet";
inline constexpr const char* kEnemyBulletTemplate = "Bullets/TestEnemyBullet";
inline constexpr const char* kBloodTemplate = "Effect/TestBlood";
inline constexpr const char* kDebrisTemplate = "Effect/TestDebris";
inline constexpr const char* kWallImpactTemplate = "Effect/TestWallImpact";
inline constexpr const char* kRollerTemplate = "Effect/TestRoller";
inline constexpr const char* kCoinTemplate = "Props/TestCoin";
// Ordered by shield number, so shield 1 is at index 0.
inline const char* const kShieldTemplates[] = {"Props/TestShield_1", "Props/TestShield_2", "Props/TestShield_3"};

// Needs kRoadDirection to be initialised first, so keep it below that definition.
inline const Quaternion kAlongRoad = Quaternion::LookRotation(kRoadDirection);

/// Road point `index` of the test map: 0 the home spot, then per fight a stop, a path
/// point, a post and the enemy's entry point.
inline Vector3 RoadPointPosition(int index) {
  // Offsets are measured from the controller's own home spot, so the road moves with it if that
  // constant changes.
  const Vector3 home = GameController::kPlayerHomeSpot;
  if (index == 0) return home;
  // Points after home come in fours. Index 7 gives fight (7 - 1) / 4 = 1 and place (7 - 1) % 4 =
  // 2, the post, so it lies 6 + 12 * 1 + 6 = 24 units along the road.
  const int fight = (index - 1) / 4;
  // In the order stop, path point, post, entry point; kNames in BuildTestMap must keep the same
  // order.
  constexpr float kOffsets[] = {0, 2, kPostAhead, kPostAhead + 2};
  const float along = 6 + kFightLength * static_cast<float>(fight) + kOffsets[(index - 1) % 4];
  return home + kRoadDirection * along;
}

// `localPosition` is relative to the parent and defaults to the parent's own origin.
inline GameObject* MakeChild(Engine& engine, const char* name, Transform* parent, Vector3 localPosition = {}) {
  GameObject* object = engine.CreateObject(name, parent);
  object->transform().SetLocalPosition(localPosition);
  return object;
}

/// The map: "Points" (the road) and "Road" (blocks at heights 0, 10 and 30).
inline GameObject* BuildTestMap(Engine& engine, Transform* parent) {
  GameObject* map = engine.CreateObject("Map", parent);
  GameObject* points = MakeChild(engine, "Points", &map->transform());
  // The prefix gives the point's role and the number is its index on the whole road, not within
  // its fight: point 1 is "k_1", point 3 "p_e_3" and point 5 "k_5".
  constexpr const char* kNames[] = {"k_", "p_", "p_e_", "p_"};
  // The bound is inclusive because home takes index 0 and the fights take 1 to 160.
  for (int index = 0; index <= 4 * kFights; ++index) {
    const std::string name = index == 0 ? "p_home" : kNames[(index - 1) % 4] + std::to_string(index);
    // RoadPointPosition gives scene positions, but they are set here as local ones. The two agree
    // only while the map and its parents stay at the origin, unrotated and unscaled.
    GameObject* point = MakeChild(engine, name.c_str(), &points->transform(), RoadPointPosition(index));
    point->transform().SetRotation(kAlongRoad);
  }
  GameObject* road = MakeChild(engine, "Road", &map->transform());
  // The blocks are solid, on the wall layer, and stacked above the map's origin rather than along
  // the road, so they leave the fights clear.
  for (float height : {0.0f, 10.0f, 30.0f}) {
    GameObject* block = MakeChild(engine, "Block", &road->transform(), Vector3(0, height, 0));
    block->SetLayer(layers::kWall);
    block->AddComponent<BoxCollider>()->size = Vector3(0.5f, 0.5f, 0.5f);
  }
  return map;
}

/// States that hold their pose, for every name the level plays: enough for the animators of
/// the test characters to keep their "State" and take Play.
inline std::shared_ptr<const AnimatorController> StillAnimatorController() {
  // Built on the first call and shared by each animator after that. It is handed out as const
  // because a change for one character would reach the others.
  static const auto controller = [] {
    auto built = std::make_shared<AnimatorController>();
    built->parameters["State"] = 0;
    for (const char* name : {"Idle", "Run", "Jump", "Fall", "IdleShop"}) built->states.push_back({name, nullptr, 1});
    return std::shared_ptr<const AnimatorController>(built);
  }();
  return controller;
}

// Returns the animator so that the caller can store it in its controller's `ani` field.
inline Animator* AddStillAnimator(GameObject& object) {
  auto* animator = object.AddComponent<Animator>();
  animator->SetController(StillAnimatorController());
  return animator;
}

// Builds the player with feet at the object's origin: the capsule is centred at 0.7 and 1.4 high,
// so it spans 0 to 1.4. The gun hand is an empty object for the controller to turn, and the fan
// lies just above the ground below it.
inline GameObject* BuildTestCharacter(Engine& engine, Transform* parent) {
  GameObject* character = engine.CreateObject("Character", parent);
  character->SetTag(PlayerController::kTag);
  character->SetLayer(layers::kPlayer);
  auto* body = character->AddComponent<CapsuleCollider>();
  body->isTrigger = true;
  body->radius = 0.3f;
  body->height = 1.4f;
  body->center = Vector3(0, 0.7f, 0);
  GameObject* hand = MakeChild(engine, "GunHand", &character->transform(), kGunHandPosition);
  GameObject* fan = MakeChild(engine, "Fan", &character->transform(), Vector3(0.6f, 0.05f, 0));
  auto* fanLook = fan->AddComponent<MeshLook>(LookShape::Fan, Vector3(4, 0, 4), Color::white());
  auto* player = character->AddComponent<PlayerController>();
  player->gunHandle = hand;
  player->circleRenderer = fanLook;
  player->ani = AddStillAnimator(*character);
  return character;
}

// The bullet's starting point lies straight ahead of the gun along its z axis. Turning the hand
// that holds the gun therefore aims the shot, which is what AimPlayerAt in the fixture relies on.
inline GameObject* BuildTestGun(Engine& engine, Transform* parent) {
  GameObject* gun = engine.CreateObject("Gun", parent);
  GameObject* firePos = MakeChild(engine, "FirePos", &gun->transform(), Vector3(0, 0, 0.5f));
  GameObject* muzzle = MakeChild(engine, "Muzzle", &gun->transform(), Vector3(0, 0, 0.55f));
  // The flash starts hidden, so a test that finds it active knows something switched it on.
  muzzle->SetActive(false);
  auto* controller = gun->AddComponent<GunController>();
  controller->bulletTemplate = kPlayerBulletTemplate;
  controller->firePos = firePos;
  controller->muzzle = muzzle;
  return gun;
}

// `layer` and `player` must agree, as nothing here checks them: the layer sets what the bullet can
// touch, and the flag picks the component that handles it.
inline GameObject* BuildTestBullet(Engine& engine, Transform* parent, int layer, bool player) {
  GameObject* bullet = engine.CreateObject("Bullet", parent);
  bullet->SetLayer(layer);
  bullet->AddComponent<SphereCollider>()->isTrigger = true;
  bullet->GetComponent<SphereCollider>()->radius = 0.05f;
  // Without gravity the bullet isn't pulled off its line, so a shot aimed at a height stays at
  // that height.
  bullet->AddComponent<Rigidbody>()->useGravity = false;
  if (player) bullet->AddComponent<BulletController>();
  else bullet->AddComponent<EnemyBulletController>();
  return bullet;
}

// The root has no collider of its own. Hits land on two children, told apart by their tags, so a
// hit on either must be traced up to the EnemyController on the root.
inline GameObject* BuildTestEnemy(Engine& engine, Transform* parent, int enemyId) {
  GameObject* enemy = engine.CreateObject("Enemy", parent);
  GameObject* body = MakeChild(engine, "Body", &enemy->transform());
  body->SetTag(EnemyController::kBodyTag);
  body->SetLayer(layers::kEnemyHit);
  auto* capsule = body->AddComponent<CapsuleCollider>();
  capsule->isTrigger = true;
  capsule->radius = 0.3f;
  capsule->height = 1.4f;
  capsule->center = Vector3(0, kBodyCentreHeight, 0);
  GameObject* head = MakeChild(engine, "Head", &enemy->transform(), Vector3(0, kHeadHeight, 0));
  head->SetTag(EnemyController::kHeadTag);
  head->SetLayer(layers::kEnemyHit);
  auto* sphere = head->AddComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 0.28f;
  GameObject* hand = MakeChild(engine, "GunHand", &enemy->transform(), kGunHandPosition);
  // The gun hangs from the hand and the firing point from the gun, so turning the hand carries
  // both along.
  GameObject* gun = MakeChild(engine, "Gun", &hand->transform());
  GameObject* firePos = MakeChild(engine, "FirePos", &gun->transform(), Vector3(0, 0, 0.5f));
  auto* enemyGun = gun->AddComponent<EnemyGunController>();
  enemyGun->bulletTemplate = kEnemyBulletTemplate;
  enemyGun->firePos = firePos;
  auto* controller = enemy->AddComponent<EnemyController>();
  controller->enemyId = enemyId;
  controller->hp = kEnemyHp;
  // Two different objects: `enemyGun` is the hand that gets turned, while scriptEnemyGunController
  // is the component on the gun below it.
  controller->enemyGun = hand;
  controller->scriptEnemyGunController = enemyGun;
  controller->ani = AddStillAnimator(*enemy);
  return enemy;
}

inline GameObject* BuildTestBoss(Engine& engine, Transform* parent, int bossId) {
  // Boss ids follow the 19 ordinary enemies, so boss 1 becomes enemy 20 and boss 63 becomes enemy
  // 82, and no two templates share an id.
  GameObject* boss = BuildTestEnemy(engine, parent, 19 + bossId);
  boss->SetName("Boss");
  auto* controller = boss->GetComponent<EnemyController>();
  // Set after BuildTestEnemy, which has already filled in an ordinary enemy's health; the boss
  // keeps the same hit zones and gun.
  controller->enemyType = EnemyController::kTypeBoss;
  controller->hp = kBossHp;
  return boss;
}

/// A coin as the rules describe it: a pickup trigger tagged "Coin", a body that falls and a
/// small solid ball that lands on walls.
inline GameObject* BuildTestCoin(Engine& engine, Transform* parent) {
  GameObject* coin = engine.CreateObject("Coin", parent);
  coin->SetTag("Coin");
  coin->SetLayer(layers::kPickup);
  // The wide trigger, 0.45 in radius, is for picking the coin up. The solid ball of 0.22 below is
  // what lets it come to rest, so the two need separate objects and layers.
  auto* trigger = coin->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = 0.45f;
  coin->AddComponent<Rigidbody>();
  coin->AddComponent<BonusCoinInfo>();
  coin->AddComponent<CoinRotate>();
  coin->AddComponent<CoinMove>();
  GameObject* ground = MakeChild(engine, "Ground", &coin->transform());
  ground->SetLayer(layers::kDebris);
  // Left solid, unlike the trigger above; as a trigger it would let the coin fall through the
  // road.
  ground->AddComponent<SphereCollider>()->radius = 0.22f;
  return coin;
}

// Only the number in the name tells the three shields apart; they have no shape or collider.
inline GameObject* BuildTestShield(Engine& engine, Transform* parent, int shield) {
  GameObject* made = engine.CreateObject("Shield" + std::to_string(shield), parent);
  made->AddComponent<DefController>();
  return made;
}

/// A boss carrier of the scene: hidden below it, a parachute on the flying ones.
inline GameObject* BuildTestCarrier(Engine& engine, const char* name, bool flying) {
  GameObject* carrier = engine.CreateObject(name);
  carrier->transform().SetPosition(GameController::kSpawnBelowScene);
  // The component is added switched off, so activating the carrier alone doesn't start the
  // parachute; it has to be enabled as well.
  if (flying) carrier->AddComponent<ParachupController>()->SetEnabled(false);
  carrier->SetActive(false);
  return carrier;
}

// A small solid ball that falls under gravity, registered for both blood and debris.
inline GameObject* BuildTestPiece(Engine& engine, Transform* parent) {
  GameObject* piece = engine.CreateObject("Piece", parent);
  piece->SetLayer(layers::kDebris);
  piece->AddComponent<SphereCollider>()->radius = 0.05f;
  piece->AddComponent<Rigidbody>();
  return piece;
}

inline void RegisterTestLevelTemplates(Engine& engine) {
  // The 49 maps share one builder, so tests can tell them apart by number only. The upper end
  // matches the highest map that the level clear test accepts, 48.
  for (int map = 0; map <= 48; ++map) engine.RegisterTemplate("Maps/Map_" + ThreeDigits(map), BuildTestMap);
  for (int outfit : {1, 2, 3, 101}) {
    engine.RegisterTemplate("Characters/Character_" + ThreeDigits(outfit), BuildTestCharacter);
  }
  // Goes through the whole catalogue, so a gun added there gets a test template without a change
  // here.
  for (const auto& [id, gun] : GunCatalogue()) engine.RegisterTemplate("Guns/Gun_" + gun.path, BuildTestGun);
  for (int id = 1; id <= 19; ++id) {
    // `id` is captured by value because the builder runs long after the loop has ended. A
    // reference would be dangling by then.
    engine.RegisterTemplate("Enemies/Enemy_" + ThreeDigits(id),
                            [id](Engine& e, Transform* parent) { return BuildTestEnemy(e, parent, id); });
  }
  // `id` is the boss number used in the template name; BuildTestBoss turns it into the enemy id by
  // adding 19.
  for (int id = 1; id <= 63; ++id) {
    engine.RegisterTemplate("Enemies/Boss_" + ThreeDigits(id),
                            [id](Engine& e, Transform* parent) { return BuildTestBoss(e, parent, id); });
  }
  engine.RegisterTemplate(kCoinTemplate, BuildTestCoin);
  for (int shield = 1; shield <= 3; ++shield) {
    engine.RegisterTemplate(kShieldTemplates[shield - 1],
                            [shield](Engine& e, Transform* parent) { return BuildTestShield(e, parent, shield); });
  }
  engine.RegisterTemplate(kPlayerBulletTemplate, [](Engine& e, Transform* parent) {
    return BuildTestBullet(e, parent, layers::kPlayerBullet, true);
  });
  engine.RegisterTemplate(kEnemyBulletTemplate, [](Engine& e, Transform* parent) {
    return BuildTestBullet(e, parent, layers::kEnemyBullet, false);
  });
  engine.RegisterTemplate(kBloodTemplate, BuildTestPiece);
  engine.RegisterTemplate(kDebrisTemplate, BuildTestPiece);
  engine.RegisterTemplate(kWallImpactTemplate,
                          [](Engine& e, Transform* parent) { return e.CreateObject("Impact", parent); });
  engine.RegisterTemplate(kRollerTemplate, [](Engine& e, Transform* parent) {
    GameObject* roller = e.CreateObject("Roller", parent);
    // Starts disabled, so a roller does nothing until its effect is switched on.
    roller->AddComponent<DieEffect>()->SetEnabled(false);
    return roller;
  });
  // The name is spelled out here because no field of the controller is set to it in this scene.
  engine.RegisterTemplate("Effect/DustEffect", [](Engine& e, Transform* parent) {
    GameObject* dust = e.CreateObject("Dust", parent);
    // Creating the dust emits nothing; it has to be played.
    dust->AddComponent<ParticleEmitter>()->playOnAwake = false;
    return dust;
  });
}

// Plain pointers into objects that the engine created, so the struct frees nothing and must not be
// used after they are gone. They stay null until BuildTestLevelScene fills them, and the fixture's
// controller() relies on that having happened.
struct TestLevelScene {
  GameObject* camera = nullptr;
  SmoothCameraFollow* follower = nullptr;
  GameController* controller = nullptr;
  GameObject* canvas = nullptr;
};

/// The home scene's objects: the main camera with its follower, a canvas with a scaler and a
/// score and a coin text, the boss carriers, the camera focus point and the level controller
/// wired to them. The controller starts on the next frame and builds its panels then.
inline TestLevelScene BuildTestLevelScene(Engine& engine) {
  TestLevelScene scene;
  scene.camera = engine.CreateObject("Main Camera");
  scene.camera->SetTag(Camera::kMainCameraTag);
  // The follower's own offset, so the camera starts where it would stand when following a point at
  // the origin.
  scene.camera->transform().SetPosition(SmoothCameraFollow::kOffset);
  // With zero yaw looking along z, -45 degrees turns the view down the road's diagonal, (-1, 0,
  // 1).
  scene.camera->transform().SetEulerAngles(Vector3(30, -45, 0));
  auto* camera = scene.camera->AddComponent<Camera>();
  scene.follower = scene.camera->AddComponent<SmoothCameraFollow>();
  scene.canvas = engine.CreateObject("MainCanvas");
  scene.canvas->AddComponent<Canvas>();
  scene.canvas->AddComponent<CanvasScaler>();
  scene.canvas->AddComponent<RectTransform>();

  GameObject* level = engine.CreateObject("GameController");
  // The fields below are filled in after the component is added, which works because it starts on
  // the next frame. Finish the wiring before stepping the engine.
  scene.controller = level->AddComponent<GameController>();
  GameController& controller = *scene.controller;
  controller.mainCamera = camera;
  controller.mainCam = scene.camera;
  controller.MainCanvas = scene.canvas;
  controller.scriptSmoothCamera = scene.follower;
  // Indices 0 to 82, which takes in the highest enemy id built here, boss 63 with 19 + 63 = 82.
  controller.subBlood.assign(83, kBloodTemplate);
  controller.subBullet = kDebrisTemplate;
  controller.wallImpactTemplate = kWallImpactTemplate;
  controller.rollerTemplate = kRollerTemplate;
  controller.coinTemplate = kCoinTemplate;
  controller.shieldTemplates.assign(std::begin(kShieldTemplates), std::end(kShieldTemplates));
  // Only the roller is built without a parachute; the three flyers get one.
  controller.BossRoller = BuildTestCarrier(engine, "BossRoller", false);
  controller.BossFlyer = BuildTestCarrier(engine, "BossFlyer", true);
  controller.BossFlyer2 = BuildTestCarrier(engine, "BossFlyer2", true);
  controller.BossFlyer3 = BuildTestCarrier(engine, "BossFlyer3", true);
  controller.tmpPosCameraFocus = engine.CreateObject("CameraFocus");
  // Pairs each text field of the controller with its object's name through a member pointer, so
  // one loop body builds and wires both labels.
  for (auto [field, name] : {std::pair{&GameController::txtUserScore, "txtUserScore"},
                             std::pair{&GameController::txtUserCoin, "txtUserCoin"}}) {
    GameObject* label = MakeChild(engine, name, &scene.canvas->transform());
    label->AddComponent<RectTransform>();
    controller.*field = label->AddComponent<Text>();
  }
  controller.LineGuide = engine.CreateObject("LineGuide");
  controller.audioSource = level->AddComponent<AudioSource>();
  // Distinct names, so a sound that was asked for can be told from the others.
  controller.clipGunSound = {"gun0", "gun1", "gun2", "gun3", "gun4", "gun5", "gun6"};
  controller.clipShotgun = "enemyShot";
  controller.headShot = "headShot";
  controller.soundClick = "click";
  controller.footStepeff = "footStep";
  controller.listSoundHitDamage = {"hit0", "hit1", "hit2", "hit3", "hit4", "hit5"};
  return scene;
}

}  // namespace tarvolo::testing
