/*
 * Checks where cameras put world points on the screen and how a particle emitter's count follows
 * game time. Screen points are pixels in x and y with the depth along the view in z, so the
 * expected values can be worked out from the screen size and the extent of the view. The camera
 * tests therefore set the screen size before they map a point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"

namespace tarvolo {
namespace {

constexpr float kFrame = 1.0f / 60;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Camera, OrthographicCameraAtTheLevelPoseMapsWorldToScreen) {
  Engine engine;
  engine.SetScreenSize({450, 800});
  GameObject* object = engine.CreateObject("Main Camera");
  object->SetTag(Camera::kMainCameraTag);
  auto* camera = object->AddComponent<Camera>();
  camera->orthographicSize = 12.5f;
  // The level's follow offset, looking back at the point it follows.
  object->transform().SetPosition({19, 14, -19});
  object->transform().LookAt(Vector3::zero());

  const float distance = Vector3(19, 14, -19).magnitude();
  // orthographicSize is half the view's height: 800 pixels over 25 units is 32 per unit, so 2
  // right and 3 up lands at (289, 496).
  const float pixelsPerUnit = 800 / (2 * 12.5f);
  ExpectNear(camera->WorldToScreenPoint(Vector3::zero()), {225, 400, distance});
  Vector3 right = object->transform().right(), up = object->transform().up();
  ExpectNear(camera->WorldToScreenPoint(right * 2 + up * 3), {225 + 2 * pixelsPerUnit, 400 + 3 * pixelsPerUnit, distance});
  // Depth does not change where an orthographic view puts a point.
  ExpectNear(camera->WorldToScreenPoint(object->transform().forward() * 5), {225, 400, distance + 5});

  Vector3 world(1.5f, 2, -0.5f);
  ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);

  GameObject* other = engine.CreateObject("Other Camera");
  other->AddComponent<Camera>();
  // The tagged camera wins while it is active; switched off, it gives way to the untagged one.
  EXPECT_EQ(Camera::Main(engine), camera);
  object->SetActive(false);
  EXPECT_EQ(Camera::Main(engine), other->GetComponent<Camera>());
}

TEST(Camera, PerspectiveCameraShrinksWithDistance) {
  Engine engine;
  engine.SetScreenSize({800, 800});
  auto* camera = engine.CreateObject("Camera")->AddComponent<Camera>();
  camera->orthographic = false;
  camera->fieldOfView = 90;  // half the view's height equals the distance
  ExpectNear(camera->WorldToScreenPoint({1, 1, 1}), {800, 800, 1});
  // At depth 2 the half height is 2 units, so 1 unit is half of 400 pixels: 400 + 200 = 600.
  ExpectNear(camera->WorldToScreenPoint({1, 1, 2}), {600, 600, 2});
}

TEST(Particles, BurstsEmitAndExpireInGameTime) {
  Engine engine;
  GameObject* object = engine.CreateObject("Dust");
  auto* dust = object->AddComponent<ParticleEmitter>();
  dust->playOnAwake = false;
  dust->loop = false;
  dust->duration = 0.5f;
  dust->burstCount = 5;
  dust->emissionRate = 20;
  dust->lifetime = 1;
  dust->speed = 3;
  // Without spread every particle flies straight along forward, which lets its position be told
  // from its age.
  dust->spreadAngle = 0;
  object->transform().SetForward(Vector3::right());

  dust->Play();
  // The burst comes out in Play itself, before a frame has run.
  EXPECT_EQ(dust->particleCount(), 5);
  engine.RunFrames(30, kFrame);  // half a second: the emission ends
  EXPECT_FALSE(dust->isPlaying());
  // The burst's 5 and 20 a second for 0.5 s; one more or less depends on how the frame times
  // round.
  EXPECT_NEAR(dust->particleCount(), 5 + 10, 1);
  const Particle& first = dust->particles().front();
  ExpectNear(first.position, Vector3::right() * (3 * first.age), 1e-3f);

  engine.RunFrames(61, kFrame);  // every particle has outlived its second
  EXPECT_FALSE(dust->isAlive());

  dust->Play();
  // Passing true removes the living particles as well as ending the emission.
  dust->Stop(true);
  EXPECT_EQ(dust->particleCount(), 0);
}

}  // namespace
}  // namespace tarvolo
