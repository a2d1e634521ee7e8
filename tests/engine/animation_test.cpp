#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/humanoid_rig.h"
#include "engine/engine.h"

namespace tarvolo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Notes the game time of each footstep, as a character's animation component would.
class StepListener : public Component {
  TARVOLO_COMPONENT(StepListener)
 public:
  void footStep() { steps.push_back(time().time); }
  void Shout(int loudness) { shouts.push_back(loudness); }
  std::vector<double> steps;
  std::vector<int> shouts;
};

const MethodTable& StepListener::Methods() {
  static const MethodTable table = MethodTable().Add("footStep", &StepListener::footStep).Add("Shout", &StepListener::Shout);
  return table;
}

/// The pitch of a direction above the horizontal, in degrees.
float Pitch(Vector3 direction) { return std::atan2(direction.y, std::hypot(direction.x, direction.z)) * Mathf::Rad2Deg; }

class Animation : public ::testing::Test {
 protected:
  void SetUp() override { engine.SetAssetRoot(TARVOLO_ASSET_DIR); }

  /// A one-state controller whose clip turns the child "Arm" from 0 to 90 degrees about x in 1 s.
  std::shared_ptr<const AnimatorController> RaiseArmController(bool loop, std::vector<AnimationEvent> events = {}) {
    AnimationClip clip;
    clip.loop = loop;
    clip.tracks.push_back({"Arm", AnimatedProperty::LocalRotation, {{0, {0, 0, 0}}, {1, {90, 0, 0}}}});
    clip.events = std::move(events);
    clip.Finish();
    AnimatorController controller;
    controller.states.push_back({"Raise", std::make_shared<const AnimationClip>(std::move(clip)), 1});
    return std::make_shared<const AnimatorController>(std::move(controller));
  }

  Animator* Character(const std::string& controllerPath) {
    GameObject* model = engine.CreateObject("model");
    BuildHumanoidRig(engine, model->transform());
    auto* animator = model->AddComponent<Animator>();
    animator->controllerPath = controllerPath;
    return animator;
  }

  Engine engine;
};

TEST_F(Animation, DisabledAnimatorFreezesItsPoseAndSpeedScalesPlayback) {
  GameObject* model = engine.CreateObject("model");
  Transform& arm = engine.CreateObject("Arm", &model->transform())->transform();
  auto* animator = model->AddComponent<Animator>();
  animator->SetController(RaiseArmController(false));
  auto armAngle = [&] { return Vector3::Angle(arm.forward(), Vector3::forward()); };

  engine.RunFrames(30);  // 0.5 s
  EXPECT_NEAR(armAngle(), 45, 0.5f);
  animator->SetEnabled(false);
  engine.RunFrames(30);
  EXPECT_NEAR(armAngle(), 45, 0.5f);
  animator->SetEnabled(true);
  animator->speed = 2;
  engine.RunFrames(12);  // 0.2 s at twice the speed
  EXPECT_NEAR(armAngle(), 81, 0.5f);
  animator->speed = 1;
  engine.time().timeScale = 0.5f;
  engine.RunFrames(6);  // 0.1 s of real time is 0.05 s of game time
  EXPECT_NEAR(armAngle(), 85.5f, 0.5f);
  engine.RunFrames(60);
  EXPECT_NEAR(armAngle(), 90, 0.01f);  // a clip that does not loop holds its end
}

TEST_F(Animation, EventsAreRaisedAtTheirTimeOnEveryLap) {
  GameObject* model = engine.CreateObject("model");
  engine.CreateObject("Arm", &model->transform());
  auto* listener = model->AddComponent<StepListener>();
  auto* bystander = engine.CreateObject("bystander")->AddComponent<StepListener>();
  auto* animator = model->AddComponent<Animator>();
  animator->SetController(RaiseArmController(true, {{0.25f, "footStep", {}}, {0.75f, "Shout", MethodArg(7)}}));

  engine.RunFrames(150);  // 2.5 s: laps start at 0, 1 and 2
  ASSERT_EQ(listener->steps.size(), 3u);
    // Raised in the frame in which the clip's time passes the event's (a frame late at worst,
  // as frame times do not add up exactly).
  for (std::size_t lap = 0; lap < 3; ++lap) EXPECT_NEAR(listener->steps[lap], lap + 0.25 + kFrame / 2, kFrame);
  EXPECT_EQ(listener->shouts, (std::vector<int>{7, 7}));
  EXPECT_TRUE(bystander->steps.empty());
}

TEST_F(Animation, StateParameterPicksTheStateAndPlayByNameHoldsUntilItChanges) {
  Animator* animator = Character("Animations/Controllers/Player");
  struct Step {
    int state;              // written to "State" (or -1)
    const char* play;       // played by name (or null)
    const char* expected;
  };
  const Step steps[] = {
      {-1, nullptr, "Idle"},  {1, nullptr, "Run"},   {2, "Jump", "Jump"}, {1, nullptr, "Run"},
      {3, nullptr, "Aim"},    {0, nullptr, "Idle"},  {-1, "IdleShop", "IdleShop"},
      {0, "IdleShop", "IdleShop"}, {100, nullptr, "Death"}, {3, nullptr, "Aim"},
  };
  for (const Step& step : steps) {
    if (step.state >= 0) animator->SetInteger("State", step.state);
    if (step.play) animator->Play(step.play);
    engine.RunFrames(2);
    EXPECT_EQ(animator->currentState(), step.expected) << "State " << step.state;
  }
  EXPECT_EQ(animator->GetInteger("State"), 3);
}

TEST_F(Animation, StandardControllersLoadWithEveryStateTheCharactersPlay) {
  struct Case {
    const char* controller;
    std::vector<std::string> states;
  };
  const Case cases[] = {
      {"Animations/Controllers/Player", {"Idle", "IdleShop", "Run", "Jump", "Aim", "Win", "Death"}},
      {"Animations/Controllers/Enemy", {"Idle", "Run", "Jump", "Aim", "Hit", "Fall", "Death"}},
      {"Animations/Controllers/StartBattle", {"OnlineVsOut"}},
  };
  for (const Case& test : cases) {
    auto controller = AnimationSystem::Of(engine).library().Controller(test.controller);
    ASSERT_NE(controller, nullptr) << test.controller;
    for (const std::string& state : test.states) EXPECT_GE(controller->FindState(state), 0) << state;
  }
  EXPECT_EQ(AnimationSystem::Of(engine).library().Controller("Animations/Controllers/Missing"), nullptr);
}

TEST_F(Animation, PlayerAimSwingsTheGunHandBetween320And362DegreesIn0point93Seconds) {
  Animator* animator = Character("Animations/Controllers/Player");
  Transform& gunHand = *animator->transform().Find("Body/GunHand");
  animator->SetInteger("State", 3);
  float highest = -90, lowest = 90;
  double reachedLowestAt = 0;
  for (int frame = 0; frame < 150; ++frame) {  // 2.5 s: more than one sweep down and back up
    engine.Step(kFrame);
    float pitch = Pitch(gunHand.forward());
    highest = std::fmax(highest, pitch);
    if (pitch < lowest) {
      lowest = pitch;
      reachedLowestAt = engine.time().time;
    }
  }
  EXPECT_NEAR(highest, 40, 0.5f);   // local x 320: above the highest head on a post
  EXPECT_NEAR(lowest, -2, 0.5f);    // local x 362: just below the horizontal
  EXPECT_NEAR(reachedLowestAt, 0.93 + kFrame, 2 * kFrame);
}

TEST_F(Animation, EnemyAimBringsTheMuzzleOntoThePlayersChest) {
  struct Case {
    float distance;  // horizontal, from the enemy to the player
    float drop;      // how far the player stands below the enemy
  };
  const Case cases[] = {{6, 0}, {10, 2}, {16, 5}, {25, -1}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.distance);
    Animator* animator = Character("Animations/Controllers/Enemy");
    // The enemy's gun: on a mount that makes its local z upright, turned about z by the enemy
    // on taking aim to line up with the player; the gun itself points along the hand.
    Transform& gunHand = *animator->transform().Find("Body/GunHand");
    GameObject* mount = engine.CreateObject("GunMount", &gunHand);
    mount->transform().SetLocalEulerAngles({270, 0, 0});
    GameObject* enemyGun = engine.CreateObject("EnemyGun", &mount->transform());
    enemyGun->transform().SetLocalEulerAngles({0, 0, -std::atan2(0.6f, test.distance) * Mathf::Rad2Deg});
    GameObject* gun = engine.CreateObject("Gun", &enemyGun->transform());
    gun->transform().SetLocalEulerAngles({90, 0, 0});
    Transform& muzzle = engine.CreateObject("firePos", &gun->transform())->transform();
    muzzle.SetLocalPosition({0, 0.05f, 0.4f});
    const Vector3 chest{0, 0.6f - test.drop, test.distance};

    animator->SetInteger("State", 3);
    float closest = 180;
    for (int frame = 0; frame < 150 && closest >= 5; ++frame) {
      engine.Step(kFrame);
      closest = std::fmin(closest, Vector3::Angle(muzzle.forward(), chest - muzzle.position()));
    }
    EXPECT_LT(closest, 5);
    engine.Destroy(&animator->gameObject());
  }
}

}  // namespace
}  // namespace tarvolo
