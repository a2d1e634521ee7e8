/*
 * Checks the small moving effects of a level by stepping an engine at a fixed 60 frames per second
 * and comparing positions, offsets or object lifetimes. Most tests build an engine with just the
 * objects they need. The camera shake runs in an opened level, since the level's controller starts
 * it.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/mesh_look.h"
#include "level/destory_self.h"
#include "level/die_effect.h"
#include "level/scroll_uv.h"
#include "level/smooth_camera_follow.h"
#include "level_fixture.h"

namespace tarvolo::testing {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

TEST(SmoothCamera, FollowsAlongTheDiagonalOnly) {
  struct Case {
    Vector3 direction;
    bool cameraMoves;
  };
  // In 600 frames the target covers about 17 units along its direction. Movement towards (-1, 0,
  // 1) has to carry the camera along, while movement towards (1, 0, 1) must leave it in place.
  for (const Case& c : {Case{Vector3(-1, 0, 1), true}, Case{Vector3(1, 0, 1), false}}) {
    Engine engine;
    GameObject* target = engine.CreateObject("target");
    GameObject* camera = engine.CreateObject("camera");
    // The offset is where the camera rests for a target at the origin, so any later difference
    // comes from following.
    camera->transform().SetPosition(SmoothCameraFollow::kOffset);
    camera->AddComponent<SmoothCameraFollow>()->SetTarget(target);
    for (int frame = 0; frame < 600; ++frame) {
      target->transform().SetPosition(c.direction * (0.02f * static_cast<float>(frame)));
      engine.Step(kFrameSeconds);
    }
    const Vector3 moved = camera->transform().position() - SmoothCameraFollow::kOffset;
    if (c.cameraMoves) {
      EXPECT_GT(moved.magnitude(), 10) << "the camera runs with the character";
      EXPECT_LT(Vector3::Angle(moved, c.direction), 0.5f);
    } else {
      EXPECT_LT(moved.magnitude(), 1e-3f) << "a run across the diagonal leaves the camera";
    }
  }
}

TEST(SmoothCamera, KeepsTheTargetsHeight) {
  Engine engine;
  GameObject* target = engine.CreateObject("target");
  // The target is moved along the diagonal that the camera ignores and raised by 6. Only the
  // height may therefore show in the resting place; x and z stay at the offset.
  target->transform().SetPosition(Vector3(3, 6, 3));
  GameObject* camera = engine.CreateObject("camera");
  camera->AddComponent<SmoothCameraFollow>()->SetTarget(target);
  engine.RunFrames(1200, kFrameSeconds);
  const Vector3 resting = camera->transform().position();
  EXPECT_NEAR(resting.x, SmoothCameraFollow::kOffset.x, 1e-3f);
  EXPECT_NEAR(resting.y, SmoothCameraFollow::kOffset.y + 6, 1e-3f);
  EXPECT_NEAR(resting.z, SmoothCameraFollow::kOffset.z, 1e-3f);
}

using Shake = LevelTest;

TEST_F(Shake, EndsExactlyWhereItBegan) {
  GameController& level = OpenLevel(5);
  // The follower also writes the camera's position and would mix its own movement into the shake.
  scene.follower->SetEnabled(false);
  const Vector3 origin(7.25f, 3.5f, -1.75f);
  scene.camera->transform().SetPosition(origin);
  level.BuzzCamera();
  float furthest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    // Measured before each step, so the shift made by BuzzCamera itself is included.
    furthest = std::max(furthest, Vector3::Distance(scene.camera->transform().position(), origin));
    engine.Step(kFrameSeconds);
  }
  EXPECT_GT(furthest, 0.25f);
  EXPECT_LT(furthest, 0.46f);
  // Compared without tolerance: the shake has to put the starting position back, as even a tiny
  // remainder would add up over many shakes.
  EXPECT_EQ(scene.camera->transform().position(), origin);
}

TEST(DieEffect, FlingsUnderGravityAndStopsAfterTwoSeconds) {
  Engine engine;
  GameObject* roller = engine.CreateObject("roller");
  auto* fling = roller->AddComponent<DieEffect>();
  // Switched off first, so the movement below shows that StartRoll enables the component.
  fling->SetEnabled(false);
  fling->StartRoll(Vector3(0, 30, -16));
  engine.RunFrames(12, kFrameSeconds);
  EXPECT_GT(roller->transform().position().y, 3) << "rising at first";
  // 12 and 113 frames make 125, about 2.08 s, just past the two second limit.
  engine.RunFrames(113, kFrameSeconds);
  EXPECT_FALSE(fling->enabled());
  const Vector3 resting = roller->transform().position();
  engine.RunFrames(30, kFrameSeconds);
  EXPECT_EQ(roller->transform().position(), resting);
}

TEST(ScrollUV, OffsetStaysWithinItsRange) {
  Engine engine;
  GameObject* belt = engine.CreateObject("belt");
  auto* look = belt->AddComponent<MeshLook>();
  auto* scroll = belt->AddComponent<ScrollUV>();
  scroll->scrollSpeed = 9;
  for (int frame = 0; frame < 200; ++frame) {
    // Every seventh frame is a long one. At speed 9, 0.3 s is a scroll of 2.7, nearly the whole
    // range of 3, so wrapping has to hold for big steps too.
    engine.Step(frame % 7 == 0 ? 0.3f : kFrameSeconds);
    EXPECT_GT(scroll->offset, -3);
    EXPECT_LE(scroll->offset, 0);
    EXPECT_EQ(look->material.mainTextureOffset().x, scroll->offset);
  }
}

TEST(DestorySelf, GoesWithinTenFramesOfItsTime) {
  Engine engine;
  GameObject* object = engine.CreateObject("spark");
  object->AddComponent<DestorySelf>()->dtime = 0.5f;
  Handle<GameObject> handle(object);
  // Half a second is 30 frames. After 29 the object must still exist; after 40, ten frames past
  // its time, the handle must be empty.
  engine.RunFrames(29, kFrameSeconds);
  EXPECT_TRUE(handle);
  engine.RunFrames(11, kFrameSeconds);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace tarvolo::testing
