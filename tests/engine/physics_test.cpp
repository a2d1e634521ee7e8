/*
 * Runs small scenes through the physics world and checks what colliders report: contacts beginning
 * and ending, ray hits, layer filtering, and bodies settling on solid ground. Contacts reach the
 * tests through ContactLog, which stores them in order and can run a callback in the middle of a
 * step. Objects move either by a rigid body's velocity or by Mover, which shifts the transform in
 * each frame's update, and both kinds of motion must be noticed. Tests with several cases that
 * leave objects behind build a local engine per case instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"

namespace tarvolo {
namespace {

// The name is held as a copy, so a record stays readable after the other object has been
// destroyed. The time is that of the fixed step, which lets a test tell whether two contacts fell
// in different steps.
struct ContactRecord {
  std::string other;
  double fixedTime;
  bool begins;
};

/// Writes down every contact its object is told about; may act on the first one.
class ContactLog : public Component {
  TARVOLO_COMPONENT(ContactLog)
 public:
  void OnTriggerEnter(Collider& other) override {
    records.push_back({other.gameObject().name(), time().fixedTime, true});
    // The record is pushed first, so the count is 1 exactly on the first contact and the callback
    // runs once, however many contacts follow.
    if (onFirstEnter && enters() == 1) onFirstEnter(other);
  }
  void OnTriggerExit(Collider& other) override { records.push_back({other.gameObject().name(), time().fixedTime, false}); }
  int enters() const { return static_cast<int>(std::count_if(records.begin(), records.end(), [](auto& r) { return r.begins; })); }
  int exits() const { return static_cast<int>(records.size()) - enters(); }

  std::vector<ContactRecord> records;
  std::function<void(Collider&)> onFirstEnter;
};

const MethodTable& ContactLog::Methods() {
  static const MethodTable table;
  return table;
}

/// Moves its object by code every frame, as a script would.
class Mover : public Component {
  TARVOLO_COMPONENT(Mover)
 public:
  // Scaled by the frame's length, so velocity is in units per second. World space keeps the path
  // straight whatever the object's own rotation.
  void Update() override { transform().Translate(velocity * time().deltaTime, Space::World); }
  Vector3 velocity;
};

const MethodTable& Mover::Methods() {
  static const MethodTable table;
  return table;
}

class Physics : public ::testing::Test {
 protected:
  // The position is in world space even when a parent is given, because it is set after the object
  // has been attached.
  template <class Shape>
  Shape* AddShape(const std::string& name, Vector3 position, bool trigger, Transform* parent = nullptr) {
    GameObject* object = engine.CreateObject(name, parent);
    object->transform().SetPosition(position);
    auto* shape = object->AddComponent<Shape>();
    shape->isTrigger = trigger;
    return shape;
  }
  /// A small sphere flying along +z, by its rigid body or by code.
  GameObject* Projectile(Vector3 start, float speed, bool movedByCode) {
    auto* sphere = AddShape<SphereCollider>("projectile", start, true);
    sphere->radius = 0.05f;
    // Without a rigid body the physics world learns of the motion only from the changed transform.
    if (movedByCode) {
      sphere->gameObject().AddComponent<Mover>()->velocity = {0, 0, speed};
    } else {
      auto* body = sphere->gameObject().AddComponent<Rigidbody>();
      // Gravity would bend the path downwards and away from targets placed level with the start.
      body->useGravity = false;
      body->velocity = {0, 0, speed};
    }
    return &sphere->gameObject();
  }

  Engine engine;
  // Initialised from engine, so it has to be declared after it: members are built in the order of
  // their declaration.
  PhysicsWorld& world = PhysicsWorld::Of(engine);
};

TEST_F(Physics, FastMoverIsCaughtByAThinTargetOnItsPath) {
  struct Case {
    const char* target;
    bool movedByCode;
    float sideways;  // offset of the path from the target's centre
    int expectedContacts;
  };
  // For the head, what counts is the sum of the radii, 0.25 + 0.05 = 0.3. A path 0.2 to the side
  // touches it and one 0.4 to the side passes by.
  const Case cases[] = {
      {"thin wall", false, 0, 1}, {"thin wall", true, 0, 1}, {"head", false, 0, 1},
      {"head", true, 0.2f, 1},    {"head", false, 0.4f, 0},  {"body", true, 0, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.target) + (test.movedByCode ? " by code" : " by velocity"));
    Engine local;
    Collider* target;
    if (std::string(test.target) == "thin wall") {
      auto* wall = local.CreateObject("target")->AddComponent<BoxCollider>();
      wall->size = {2, 2, 0.02f};
      target = wall;
    } else if (std::string(test.target) == "head") {
      auto* head = local.CreateObject("target")->AddComponent<SphereCollider>();
      head->radius = 0.25f;
      target = head;
    } else {
      auto* body = local.CreateObject("target")->AddComponent<CapsuleCollider>();
      body->radius = 0.2f;
      body->height = 1.0f;
      target = body;
    }
    target->isTrigger = true;
    // At one unit per frame the mover stops at z = 5 and z = 6 and touches no target at either
    // place. The wall, for one, spans only 5.36 to 5.38. A contact is found only if the path
    // between the two stops is tested.
    target->transform().SetPosition({0, 1, 5.37f});
    auto* log = target->gameObject().AddComponent<ContactLog>();

    GameObject* projectile = local.CreateObject("projectile");
    projectile->transform().SetPosition({test.sideways, 1, 0});
    projectile->AddComponent<SphereCollider>()->radius = 0.05f;
    if (test.movedByCode) {
      projectile->AddComponent<Mover>()->velocity = {0, 0, 60};
    } else {
      auto* body = projectile->AddComponent<Rigidbody>();
      body->useGravity = false;
      body->velocity = {0, 0, 60};
    }
    local.RunFrames(30);  // 30 units: far beyond the target
    EXPECT_GT(projectile->transform().position().z, 20);
    EXPECT_EQ(log->enters(), test.expectedContacts);
    // The projectile has also left the target, so each contact that began must have ended, and a
    // miss must report neither.
    EXPECT_EQ(log->exits(), test.expectedContacts);
  }
}

TEST_F(Physics, ContactBeginsOnceWhileTouchingAndEndsWhenApart) {
  auto* zone = AddShape<BoxCollider>("zone", {0, 0, 0}, true);
  auto* zoneLog = zone->gameObject().AddComponent<ContactLog>();
  // The visitor's collider sits on a child of its rigid body: the body's object hears too.
  GameObject* visitor = engine.CreateObject("visitor");
  visitor->transform().SetPosition({5, 0, 0});
  // A kinematic body goes only where the test puts it, so it neither falls nor gets pushed away.
  visitor->AddComponent<Rigidbody>()->isKinematic = true;
  auto* visitorLog = visitor->AddComponent<ContactLog>();
  auto* part = AddShape<SphereCollider>("part", {5, 0, 0}, false, &visitor->transform());
  auto* partLog = part->gameObject().AddComponent<ContactLog>();

  engine.RunFrames(3);
  // The default box reaches 0.5 from its centre and the default sphere has a radius of 0.5, so at
  // x = 0.5 the two overlap clearly.
  visitor->GetComponent<Rigidbody>()->MovePosition({0.5f, 0, 0});
  engine.RunFrames(20);
  visitor->transform().SetPosition({0.3f, 0, 0});  // still inside
  engine.RunFrames(20);
  // Over 40 frames of overlap, including a move within the zone, there is still a single
  // beginning.
  EXPECT_EQ(zoneLog->enters(), 1);
  EXPECT_EQ(zoneLog->exits(), 0);
  visitor->transform().SetPosition({5, 0, 0});
  engine.RunFrames(3);

  for (const ContactLog* log : {zoneLog, visitorLog, partLog}) {
    EXPECT_EQ(log->enters(), 1);
    EXPECT_EQ(log->exits(), 1);
  }
  // The zone is told of the collider that touched it, which is the child part and not the visitor
  // that carries the rigid body.
  EXPECT_EQ(zoneLog->records.front().other, "part");
  EXPECT_EQ(visitorLog->records.front().other, "zone");
}

TEST_F(Physics, ColliderAtRestThatChangesWithoutMovingIsNoticed) {
  // Both colliders rest (kept out of the step) before one changes in a way no move shows.
  struct Change {
    const char* what;
    std::function<void(SphereCollider& sphere, GameObject& holder)> apply;
  };
  // The sphere starts around z = 5.2 with radius 0.5, and the zone ends at z = 0.5. Each change
  // makes them overlap: a radius of 5 reaches back to 0.2, a centre shifted by -4.7 lies at 0.5,
  // and the re-parented holder keeps its local 0.2 as its world position.
  const Change changes[] = {
      {"radius grown", [](SphereCollider& sphere, GameObject&) { sphere.radius = 5; }},
      {"centre shifted", [](SphereCollider& sphere, GameObject&) { sphere.center = {0, 0, -4.7f}; }},
      {"holder moved", [](SphereCollider&, GameObject& holder) { holder.transform().SetPosition({0, 0, 0.5f}); }},
      {"holder re-parented", [](SphereCollider&, GameObject& holder) {
         holder.transform().SetParent(nullptr, false);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Engine engine;
    GameObject* far = engine.CreateObject("far");
    far->transform().SetPosition({0, 0, 5});
    GameObject* holder = engine.CreateObject("holder", &far->transform());
    holder->transform().SetLocalPosition({0, 0, 0.2f});
    auto* sphere = holder->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.5f;
    auto* log = holder->AddComponent<ContactLog>();
    engine.CreateObject("zone")->AddComponent<BoxCollider>();
    // Lets both colliders come to rest first. Without these frames the change would be seen as
    // part of their first step, and the test would prove nothing about resting ones.
    engine.RunFrames(5);
    ASSERT_EQ(log->enters(), 0);
    change.apply(*sphere, *holder);
    engine.RunFrames(2);
    EXPECT_EQ(log->enters(), 1);
  }
}

TEST_F(Physics, RaycastFindsTheNearestColliderOfTheMaskedLayers) {
  auto* wall = AddShape<BoxCollider>("wall", {0, 0, 10}, false);
  wall->gameObject().SetLayer(11);
  auto* body = AddShape<CapsuleCollider>("body", {0, 0, 6}, false);
  body->gameObject().SetLayer(10);
  auto* head = AddShape<SphereCollider>("head", {0, 0, 4}, true);
  head->gameObject().SetLayer(10);
  AddShape<SphereCollider>("other", {0, 0, 2}, false);  // layer 0

  struct Case {
    std::uint32_t mask;
    TriggerQuery triggers;
    const char* expected;
    float distance;
  };
  // Distances are to the near surface: the head's centre at 4 less its radius of 0.5 gives 3.5.
  // Ignoring triggers skips the head, so the body behind it becomes the nearest.
  const Case cases[] = {
      {LayerMask({10, 11}), TriggerQuery::Include, "head", 3.5f},
      {LayerMask({10, 11}), TriggerQuery::Ignore, "body", 5.5f},
      {LayerMask({11}), TriggerQuery::Include, "wall", 9.5f},
      {kAllLayers, TriggerQuery::Include, "other", 1.5f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.expected);
    RaycastHit hit;
    // The direction has length 2 on purpose to the check: the reported distance must still be in
    // world units and not in multiples of that vector.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 2}, 50, test.mask, hit, test.triggers));
    EXPECT_EQ(hit.collider->gameObject().name(), test.expected);
    EXPECT_NEAR(hit.distance, test.distance, 1e-4f);
    // The ray starts at the origin and runs along z, so the hit point's z equals the distance.
    EXPECT_NEAR(hit.point.z, test.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  }
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 3, LayerMask({11}), hit));  // too short
  EXPECT_FALSE(world.Raycast({0, 0, 10}, {0, 0, 1}, 50, LayerMask({11}), hit));  // starts inside the wall
  // Coming from the +x side, the ray meets the face at x = 0.5, whose normal points back towards
  // the start.
  EXPECT_TRUE(world.Raycast({3, 0, 10}, {-1, 0, 0}, 50, LayerMask({11}), hit));
  EXPECT_NEAR(hit.normal.x, 1, 1e-4f);

  // A flat box stood on end by its rotation: the ray meets its thin side.
  auto* pillar = AddShape<BoxCollider>("pillar", {10, 0, 0}, false);
  pillar->size = {4, 0.2f, 1};
  // The turn about z stands the side of length 4 upright, so the pillar covers y from -2 to 2 and
  // x from 9.9 to 10.1.
  pillar->transform().SetRotation(Quaternion::Euler(0, 0, 90));
  pillar->gameObject().SetLayer(12);
  // At y = 1.5 the ray would pass above the box if the rotation were ignored, since it would then
  // reach only y = 0.1.
  ASSERT_TRUE(world.Raycast({0, 1.5f, 0}, {1, 0, 0}, 50, LayerMask({12}), hit));
  EXPECT_NEAR(hit.distance, 9.9f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  EXPECT_FALSE(world.Raycast({0, 2.5f, 0}, {1, 0, 0}, 50, LayerMask({12}), hit));

  std::vector<RaycastHit> all = world.RaycastAll({0, 0, 0}, {0, 0, 1}, 50, kAllLayers);
  std::vector<std::string> names;
  for (const RaycastHit& each : all) names.push_back(each.collider->gameObject().name());
  // The hits are ordered from near to far, which here is the reverse of the order of creation. The
  // head is a trigger and is listed too, though no trigger option was given.
  EXPECT_EQ(names, (std::vector<std::string>{"other", "head", "body", "wall"}));
}

TEST_F(Physics, LayerMatrixDecidesWhichLayersTouch) {
  auto* zone = AddShape<BoxCollider>("zone", {0, 0, 5}, true);
  zone->gameObject().SetLayer(9);
  auto* log = zone->gameObject().AddComponent<ContactLog>();
  world.IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped: the rule holds for the pair, whichever is named first.
  EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));
  // The layer is set before any frame runs, so the projectile never takes part in a step on its
  // default layer. In 30 frames it covers 15 units and ends well beyond the zone at 5.
  Projectile({0, 0, 0}, 30, false)->SetLayer(8);
  engine.RunFrames(30);
  EXPECT_EQ(log->enters(), 0);

  world.IgnoreLayerCollision(9, 8, false);
  Projectile({0, 0, 0}, 30, false)->SetLayer(8);
  engine.RunFrames(30);
  // The first projectile is already past the zone, so lifting the rule adds just the second one's
  // contact.
  EXPECT_EQ(log->enters(), 1);
}

TEST_F(Physics, ContactMayDestroyTheOtherAndCreateObjectsMidStep) {
  // Deferred and immediate destruction must look the same to the bullet, even though the immediate
  // one removes colliders while the step is still handing out contacts.
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    Engine local;
    // An enemy with a head in front of its body: one step of the bullet crosses both.
    GameObject* enemy = local.CreateObject("enemy");
    enemy->transform().SetPosition({0, 0, 5});
    GameObject* head = local.CreateObject("head", &enemy->transform());
    head->AddComponent<SphereCollider>()->radius = 0.25f;
    head->GetComponent<SphereCollider>()->isTrigger = true;
    GameObject* body = local.CreateObject("body", &enemy->transform());
    body->transform().SetLocalPosition({0, 0, 0.6f});
    body->AddComponent<BoxCollider>()->isTrigger = true;
    // Used after the run, when the raw pointer may no longer be followed.
    Handle<GameObject> enemyHandle(enemy);

    GameObject* bullet = local.CreateObject("bullet");
    bullet->transform().SetPosition({0, 0, 4});
    bullet->AddComponent<SphereCollider>()->radius = 0.05f;
    auto* bulletBody = bullet->AddComponent<Rigidbody>();
    bulletBody->useGravity = false;
    bulletBody->velocity = {0, 0, 60};
    auto* bulletLog = bullet->AddComponent<ContactLog>();
    ContactLog* spawnedLog = nullptr;
    double destroyedAt = -1;
    bulletLog->onFirstEnter = [&](Collider& other) {
      destroyedAt = local.time().fixedTime;
      // The root is the enemy itself, so hitting the head also takes away the body, whose contact
      // belongs to the same step.
      GameObject* root = &other.transform().root().gameObject();
      if (immediate) local.DestroyImmediate(root);
      else local.Destroy(root);
      // Made where the bullet is now: the bullet is inside it from the next step on.
      GameObject* spawned = local.CreateObject("spawned");
      spawned->transform().SetPosition(bullet->transform().position());
      spawned->AddComponent<SphereCollider>()->isTrigger = true;
      spawnedLog = spawned->AddComponent<ContactLog>();
      spawned->AddComponent<AudioSource>();  // the engine's first: its audio system is made mid-step
    };

    local.RunFrames(20);
    EXPECT_FALSE(enemyHandle);
    // One contact with the head and one with the spawned object. A third would mean that the
    // destroyed body was still reported.
    ASSERT_EQ(bulletLog->enters(), 2);
    EXPECT_EQ(bulletLog->records[0].other, "head");  // first along the path; the body's contact was dropped
    EXPECT_EQ(bulletLog->records[1].other, "spawned");
    // Stays null if the callback never ran, so this has to stop the test before the pointer is
    // used.
    ASSERT_NE(spawnedLog, nullptr);
    ASSERT_GE(spawnedLog->enters(), 1);
    // A collider created during a step takes part from a later step, so its first contact has a
    // strictly greater fixed time.
    EXPECT_GT(spawnedLog->records.front().fixedTime, destroyedAt);
  }
}

TEST_F(Physics, FallingBodiesComeToRestOnSolidColliders) {
  struct Case {
    const char* shape;
    Vector3 velocity;
    float restHeight;  // of the body's centre above the road's top
  };
  // The rest height is the distance from the centre to the lowest point: the sphere's radius, half
  // of the box's 0.3, and for the capsule its radius, because it lies along x.
  const Case cases[] = {
      {"sphere", {0, 0, 0}, 0.1f},
      {"sphere", {3, -40, 2}, 0.1f},  // fast: must not pass through the thin road
      {"box", {1, 5, 0}, 0.15f},
      {"capsule", {0, -10, 0}, 0.1f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.shape);
    Engine local;
    auto* road = local.CreateObject("road")->AddComponent<BoxCollider>();
    // The road reaches 20 units from its centre. Even 3 units a second kept up for the whole run
    // covers only 15, so no piece can leave it sideways.
    road->size = {40, 0.2f, 40};
    road->transform().SetPosition({0, -0.1f, 0});  // top at 0

    GameObject* piece = local.CreateObject("piece");
    piece->transform().SetPosition({0, 3, 0});
    if (std::string(test.shape) == "sphere") {
      piece->AddComponent<SphereCollider>()->radius = 0.1f;
    } else if (std::string(test.shape) == "box") {
      piece->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    } else {
      auto* capsule = piece->AddComponent<CapsuleCollider>();
      capsule->radius = 0.1f;
      capsule->height = 0.6f;
      capsule->direction = CapsuleCollider::X;
    }
    auto* body = piece->AddComponent<Rigidbody>();
    body->velocity = test.velocity;

    // Five seconds, enough for the fall from a height of 3 and for any bouncing to die down.
    local.RunFrames(300);
    EXPECT_NEAR(piece->transform().position().y, test.restHeight, 0.01f);
    // Checked besides the height, because a piece still bouncing could pass through the rest
    // height at this very moment.
    EXPECT_LT(body->velocity.magnitude(), 0.3f);
  }
}

}  // namespace
}  // namespace tarvolo
