/*
 * Checks guns and bullets apart from a whole fight: the spread of shots by level, the flash, kick
 * and shell after a shot, the streak behind a bullet and the layers that may collide. The gun
 * tests create a template, call Fire directly and look at the objects it leaves in the scene. Time
 * passes only when a test runs frames, so whatever is checked right after Fire must have been done
 * by Fire itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/physics/physics_world.h"
#include "engine/render/mesh_look.h"
#include "level/bullet_trail.h"
#include "level/gun_controller.h"
#include "level/layers.h"
#include "level_fixture.h"

namespace tarvolo::testing {
namespace {

using Gun = LevelTest;

/// The signed tilts, in tenths of a degree, of `shots` bullets fired on `level`.
std::set<int> TiltsOfShots(Engine& engine, int level, int shots) {
  // The spread depends on the stored user level, so it is set before the first shot.
  GameMaster::SetUserLevel(level);
  GameObject* gunObject = engine.Instantiate("Guns/Gun_EX_REVOLVER");
  auto* gun = gunObject->GetComponent<GunController>();
  const Vector3 muzzleForward = gun->firePos.Get()->transform().forward();
  std::set<int> tilts;
  for (int shot = 0; shot < shots; ++shot) {
    gun->Fire();
    for (GameObject* root : engine.activeScene()->rootObjects()) {
      // Bullets are found by name among the scene's root objects, and one already marked for
      // destruction must not be measured as the new shot.
      if (root->name() != "Bullet" || root->destroyRequested()) continue;
      const Vector3 flight = root->GetComponent<Rigidbody>()->velocity;
      EXPECT_FLOAT_EQ(flight.magnitude(), gun->speed);
      const float degrees = Vector3::SignedAngle(muzzleForward, flight, Vector3::right());
      // Rounding to whole tenths of a degree lets float angles be compared exactly as a set: 2.5
      // degrees becomes 25.
      tilts.insert(static_cast<int>(std::lround(degrees * 10)));
      // The bullet goes at once so that the next shot finds only its own. The loop must stop here
      // too, since removing a root object changes the list being walked.
      engine.DestroyImmediate(root);
      break;
    }
  }
  return tilts;
}

TEST_F(Gun, ShotsLeaveStraightUpToLevelFifteen) {
  EXPECT_EQ(TiltsOfShots(engine, 15, 30), (std::set<int>{0}));
}

// The steps are one degree apart, from -2.5 to 2.5, so no shot from this level on the list flies
// dead straight. The comparison needs all six tilts to appear, hence many more shots than above.
TEST_F(Gun, FromLevelSixteenShotsTiltInSixEvenSteps) {
  EXPECT_EQ(TiltsOfShots(engine, 16, 120), (std::set<int>{-25, -15, -5, 5, 15, 25}));
}

TEST(GunSpread, WidensWithTheLevel) {
  const std::pair<int, float> widest[] = {{50, 2.5f}, {51, 2.75f}, {101, 3.0f}, {201, 3.5f}, {501, 4.0f}};
  for (auto [level, degrees] : widest) {
    // Step 0 is the lowest tilt and step 5 the highest, so these two calls pin the full width.
    // Levels 50 and 51 pin both sides of the first widening.
    EXPECT_FLOAT_EQ(GunController::SpreadDegrees(level, 0), -degrees) << "level " << level;
    EXPECT_FLOAT_EQ(GunController::SpreadDegrees(level, 5), degrees) << "level " << level;
  }
}

TEST_F(Gun, FlashAndKickAfterEachShot) {
  GameObject* gunObject = engine.Instantiate("Guns/Gun_EX_REVOLVER");
  auto* gun = gunObject->GetComponent<GunController>();
  GameObject* flash = gun->muzzle.Get();
  gun->Fire();
  EXPECT_TRUE(flash->activeSelf());
  // Fire moves the gun at once; the frames that follow bring it back to exactly zero, well before
  // the check that the flash is off.
  EXPECT_EQ(gunObject->transform().localPosition(), Vector3(0, GunController::kRecoilLift, 0));
  engine.RunFrames(4, kFrame);
  EXPECT_EQ(gunObject->transform().localPosition(), Vector3::zero());
  engine.RunFrames(60, kFrame);
  EXPECT_FALSE(flash->activeSelf());
}

TEST_F(Gun, AShellGunHidesItsShellAtEachShotFor1Point5Seconds) {
  GameObject* gunObject = engine.Instantiate("Guns/Gun_EX_REVOLVER");
  auto* gun = gunObject->GetComponent<GunController>();
  GameObject* shell = engine.CreateObject("Shell", &gunObject->transform());
  // The type and the shell are set by hand, so the test needs no template of a gun that shows one.
  gun->type = GunController::kTypeShowsShell;
  gun->bulletDefaul = shell;
  gun->Fire();
  EXPECT_FALSE(shell->activeSelf());
  RunSeconds(0.5f);
  gun->Fire();
  // This is 1.55 s after the first shot but only 1.05 s after the second, so the shell is back on
  // the first shot's timer: firing again while it is hidden does not lengthen the wait.
  RunSeconds(1.05f);
  EXPECT_TRUE(shell->activeSelf()) << "back 1.5 s after the first shot";
  gun->Fire();
  EXPECT_FALSE(shell->activeSelf());
}

/// The far (thin) end of a bullet's streak, in world space.
Vector3 TrailTip(const GameObject& bullet) {
  const Transform* trail = bullet.transform().Find("Trail");
  EXPECT_NE(trail, nullptr) << bullet.name() << " has a streak";
  if (!trail) return Vector3();
  const MeshLook* cone = trail->gameObject().GetComponent<MeshLook>();
  // The thin end lies half the cone's height up its local y axis. TransformPoint then applies the
  // trail's position, rotation and scale.
  return trail->TransformPoint(cone->center + Vector3(0, cone->size.y / 2, 0));
}

// A shot shows as a streak from the muzzle to the bullet until the streak has its full length,
// and then follows the bullet at that length: it never reaches back through the shooter.
TEST_F(Gun, ABulletInFlightDrawsAStreakBackTowardsTheMuzzle) {
  for (const char* templatePath : {"Bullets/Bullet_001", "Bullets/Bullet_045", "Bullets/EnemyBullet"}) {
    const Vector3 muzzle(2, 1, -3), flight = Vector3(-1, 0.2f, 1).normalized();
    GameObject* bullet = engine.Instantiate(templatePath, muzzle, Quaternion::LookRotation(flight));
    ASSERT_NE(bullet, nullptr) << templatePath;
    const float fullLength = bullet->transform().Find("Trail")->gameObject().GetComponent<BulletTrail>()->maxLength;
    for (float flown : {0.4f, 1.5f, 6.0f}) {
      bullet->transform().SetPosition(muzzle + flight * flown);
      engine.Step(kFrame);
      const Vector3 tip = TrailTip(*bullet);
      // Up to its full length the streak ends at the muzzle, and beyond that it trails by the full
      // length. Were maxLength 2, the tips would lie 0.4, 1.5 and 2 behind the bullet.
      const Vector3 expected = bullet->transform().position() - flight * std::min(flown, fullLength);
      EXPECT_LT((tip - expected).magnitude(), 1e-3f) << templatePath << " after " << flown;
    }
    engine.DestroyImmediate(bullet);
  }
}

TEST(LevelLayers, BulletsMeetOnlyWhatTheyShould) {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  ApplyLevelCollisionMatrix(world);
  using namespace layers;
  struct Case {
    int a, b;
    bool meet;
  };
  // Walls stop the player's bullets but not the enemy's, and neither kind meets the side that
  // fired it.
  const Case cases[] = {{kPlayerBullet, kPlayer, false},     {kPlayerBullet, kEnemyHit, true},
                        {kPlayerBullet, kWall, true},        {kPlayerBullet, kPickup, false},
                        {kPlayerBullet, kDebris, false},     {kPlayerBullet, kEnemyBullet, false},
                        {kEnemyBullet, kPlayer, true},       {kEnemyBullet, kWall, false},
                        {kEnemyBullet, kEnemyHit, false},    {kEnemyBullet, kDefault, false},
                        {kPickup, kPlayer, true},            {kPickup, kWall, false},
                        {kDebris, kWall, true},              {kDebris, kDefault, false},
                        {kPlayer, kEnemyHit, true}};
  for (const Case& c : cases) {
    // The world stores which pairs to ignore, so the answer is negated to compare it with meet.
    EXPECT_EQ(!world.GetIgnoreLayerCollision(c.a, c.b), c.meet) << c.a << " and " << c.b;
  }
  // 3072 is 1024 + 2048, bits 10 and 11, so the mask lets a ray meet two layers; renumbering those
  // layers changes this value.
  EXPECT_EQ(kImpactRayMask, 3072u);
}

}  // namespace
}  // namespace tarvolo::testing
