/*
 * Pins down the conventions of the engine's maths: the direction and order of rotations, clamping
 * in interpolation, how poses pass down a hierarchy, the bounds of random ranges and integer
 * arithmetic that saturates. Most expectations are small cases worked out by hand and compared
 * axis by axis through ExpectNear. Tests that need transforms build an engine of their own, so no
 * state passes between them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/engine.h"
#include "engine/math.h"

namespace tarvolo {
namespace {

// The tolerance is absolute and applies to each axis by itself. Comparisons of angles in degrees
// pass a wider one, since their numbers run into the hundreds.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Rotation, YawOfNinetyTurnsForwardToRight) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
}

TEST(Rotation, PositiveXTiltsForwardDownAnd270PointsUp) {
  // A positive turn about x lowers the nose: 30 degrees takes (0, 0, 1) to about (0, -0.5, 0.866).
  ExpectNear(Quaternion::Euler(30, 0, 0) * Vector3::forward(),
             Vector3(0, -std::sin(30 * Mathf::Deg2Rad), std::cos(30 * Mathf::Deg2Rad)));
  Engine engine;
  GameObject* body = engine.CreateObject("body");
  body->transform().SetEulerAngles({0, 45, 0});
  GameObject* hand = engine.CreateObject("hand", &body->transform());
  // 270 is the same turn as -90, so forward ends up pointing straight up. The body's yaw of 45 is
  // about that same vertical axis and cannot change the result.
  hand->transform().SetLocalEulerAngles({270, 0, 0});
  ExpectNear(hand->transform().forward(), Vector3::up());
}

TEST(Rotation, EulerAppliesZThenXThenY) {
  Vector3 angles{20, 30, 40};
  // In a product the rightmost rotation acts first, so this turns by 40 about z, then 20 about x,
  // then 30 about y.
  Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) * Quaternion::AngleAxis(20, Vector3::right()) *
                        Quaternion::AngleAxis(40, Vector3::forward());
  Vector3 probe{0.3f, -0.5f, 0.8f};
  ExpectNear(Quaternion::Euler(angles) * probe, composed * probe);
  ExpectNear(Quaternion::Euler(angles).eulerAngles(), angles, 1e-3f);
  // Angles read back are brought into the range from 0 to 360: -10 becomes 350 and 370 becomes 10.
  ExpectNear(Quaternion::Euler(-10, 370, 0).eulerAngles(), {350, 10, 0}, 1e-3f);
}

TEST(Rotation, LookRotationAndAngles) {
  Vector3 direction = Vector3(-1, 0, 1).normalized();
  ExpectNear(Quaternion::LookRotation(direction) * Vector3::forward(), direction);
  // The direction lies 45 degrees to the left of forward, which reads as 360 - 45.
  EXPECT_NEAR(Quaternion::LookRotation(direction).eulerAngles().y, 315, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(1, 0, 1)), 45, 1e-3f);
  // The angle is measured the short way round through zero, so it is 20 and not 340.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20, 1e-2f);
  Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(half.eulerAngles().y, 45, 1e-3f);
}

TEST(Rotation, RotateAboutOwnOrWorldAxes) {
  Engine engine;
  Transform& transform = engine.CreateObject("a")->transform();
  transform.SetEulerAngles({0, 90, 0});
  transform.Rotate({30, 0, 0}, Space::Self);  // tilt about its own right, which is world -z... x
  // After the yaw of 90 forward is +x, and a tilt about the object's own right lowers it to about
  // (0.866, -0.5, 0).
  ExpectNear(transform.forward(), Vector3(std::cos(30 * Mathf::Deg2Rad), -std::sin(30 * Mathf::Deg2Rad), 0));
  transform.SetEulerAngles({0, 90, 0});
  transform.Rotate({30, 0, 0}, Space::World);  // about world x: forward (+x) does not move
  ExpectNear(transform.forward(), Vector3::right());
}

TEST(Interpolation, LerpClampsAndMoveTowardsStopsAtTarget) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  ExpectNear(Vector3::Lerp({0, 0, 0}, {2, 0, 0}, 2), {2, 0, 0});
  // The target is 5 away, so a step of 2 covers two fifths of each component: 3 * 0.4 and 4 * 0.4.
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2), {1.2f, 1.6f, 0});
  // A step longer than the distance lands on the target instead of passing it.
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 7), {3, 4, 0});
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 5, 10), 5);
}

TEST(Hierarchy, ReparentKeepsWorldPoseOrLocalPose) {
  Engine engine;
  Transform& parent = engine.CreateObject("parent")->transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  Transform& child = engine.CreateObject("child")->transform();
  child.SetPosition({10, 0, 2});
  child.SetParent(&parent, true);
  ExpectNear(child.position(), {10, 0, 2});
  // The world offset is (0, 0, 2). The parent's yaw makes world +z its local -x, and its scale of
  // 2 halves the length, which gives (-1, 0, 0).
  ExpectNear(child.localPosition(), {-1, 0, 0});
  // Keeping the world pose includes the size, although the new parent is scaled by 2.
  ExpectNear(child.lossyScale(), {1, 1, 1});
  Transform& other = engine.CreateObject("other")->transform();
  other.SetLocalPosition({0, 0, 1});
  other.SetParent(&parent, false);
  // With the local pose kept, (0, 0, 1) is doubled to (0, 0, 2), turned to (2, 0, 0) and added to
  // the parent's (10, 0, 0).
  ExpectNear(other.position(), {12, 0, 0});
  EXPECT_EQ(parent.GetChild(0), &child);
  EXPECT_EQ(parent.GetChild(1), &other);
}

TEST(Hierarchy, AGrandchildFollowsEveryChangeAboveItOnceItsPoseIsKnown) {
  // The grandchild's pose is asked for first, so every change must reach a kept pose.
  struct Change {
    const char* what;
    std::function<void(Transform& top, Transform& middle, Transform& elsewhere)> apply;
    Vector3 position;
  };
  const Change changes[] = {
      {"top moved", [](Transform& top, Transform&, Transform&) { top.SetLocalPosition({5, 0, 0}); }, {5, 1, 1}},
      {"top turned", [](Transform& top, Transform&, Transform&) { top.SetLocalEulerAngles({0, 90, 0}); }, {1, 1, -0}},
      {"top scaled", [](Transform& top, Transform&, Transform&) { top.SetLocalScale({2, 2, 2}); }, {0, 2, 2}},
      {"middle moved in the world", [](Transform&, Transform& middle, Transform&) { middle.SetPosition({0, 3, 0}); },
       {0, 3, 1}},
      {"middle turned about itself",
       [](Transform&, Transform& middle, Transform&) { middle.Rotate({0, 90, 0}, Space::Self); }, {1, 1, 0}},
      {"middle re-parented", [](Transform&, Transform& middle, Transform& elsewhere) {
         middle.SetParent(&elsewhere, false);
       }, {0, 11, 1}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // A new engine for each change, so every case starts from the same tree with the grandchild at
    // (0, 1, 1).
    Engine engine;
    Transform& top = engine.CreateObject("top")->transform();
    Transform& middle = engine.CreateObject("middle", &top)->transform();
    Transform& grandchild = engine.CreateObject("grandchild", &middle)->transform();
    Transform& elsewhere = engine.CreateObject("elsewhere")->transform();
    elsewhere.SetLocalPosition({0, 10, 0});
    middle.SetLocalPosition({0, 1, 0});
    grandchild.SetLocalPosition({0, 0, 1});
    ExpectNear(grandchild.position(), {0, 1, 1});
    // Read after position() so that it belongs to a pose already worked out. Each change is made
    // above the grandchild, yet must still alter this number.
    const std::uint64_t version = grandchild.worldVersion();
    change.apply(top, middle, elsewhere);
    EXPECT_NE(grandchild.worldVersion(), version);
    ExpectNear(grandchild.position(), change.position);
    // An object's own position is the origin of its local space. This also catches an inverse left
    // over from before the change.
    ExpectNear(grandchild.InverseTransformPoint(grandchild.position()), {0, 0, 0});
  }
}

TEST(RandomRange, IntegerExcludesMaximumAndFloatIncludesBoth) {
  Random random(42);
  bool sawLow = false;
  for (int draw = 0; draw < 2000; ++draw) {
    int value = random.Range(0, 4);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 4);
    // Shows that the minimum itself can be drawn, which the bounds checks alone would not.
    sawLow |= value == 0;
    float number = random.Range(1.0f, 2.0f);
    ASSERT_GE(number, 1.0f);
    ASSERT_LE(number, 2.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty integer range returns its minimum, although the maximum is otherwise excluded.
  EXPECT_EQ(random.Range(5, 5), 5);
  Random first(7), second(7);
  // Equal seeds must give equal sequences, number by number.
  for (int draw = 0; draw < 10; ++draw) EXPECT_EQ(first.Range(0, 1000), second.Range(0, 1000));
}

TEST(Mathf, SaturatingArithmeticStopsAtTheLimitsOfInt) {
  struct Case {
    int a, b, sum, product;
  };
  // The rows cover both limits. INT_MIN * -1 is one more than INT_MAX and so saturates, INT_MIN +
  // INT_MAX is -1 and fits, and -70000 * 70000 is -4.9 billion, which stops at INT_MIN.
  const Case cases[] = {
      {2, 3, 5, 6},
      {INT_MAX, 1, INT_MAX, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, -1, INT_MIN, INT_MAX},
      {INT_MIN, INT_MAX, -1, INT_MIN},
      {-70000, 70000, 0, INT_MIN},
      {INT_MAX - 3, 2, INT_MAX - 1, INT_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(Mathf::SaturatingMultiply(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

}  // namespace
}  // namespace tarvolo
