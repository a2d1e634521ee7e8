/*
 * Checks the player character inside simulated levels: volleys and their animation speed, movement
 * along road points, aiming, gun and character replacement, and contact with coins and the gate.
 * The tests open a level or run it to its first stop through the shared fixture, then advance the
 * engine by frames or seconds and read component fields back. Progress such as level number, coins
 * and gun speed sits behind static GameMaster accessors, so a test that depends on the level sets
 * it before the character is instantiated.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/render/mesh_look.h"
#include "level/bonus_coin_info.h"
#include "level/gun_controller.h"
#include "level/layers.h"
#include "level_fixture.h"

namespace tarvolo::testing {
namespace {

using Player = LevelTest;

// The bullet count given to the gun and the number of live bullets expected can differ: 9 and 0
// both expect 7 shots. resetAfter only feeds the failure message.
struct VolleyCase {
  int bullets;
  int shots;
  float resetAfter;
};

class PlayerVolley : public LevelTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(PlayerVolley, FiresItsShotsATenthOfASecondApart) {
  StartAndReachFirstStop(5);
  WaitForEnemyAtPost();
  AimPlayerAt(enemy().transform().position() + Vector3(0, 8, 0));  // over the enemy: bullets stay countable
  player().scriptGunController.Get()->SetGunParams(1, GetParam().bullets);
  Animator& animator = *player().ani.Get();
  TapAndStep();
  EXPECT_EQ(CountLive("Bullet"), 1) << "the first shot leaves at once";
  EXPECT_EQ(animator.GetInteger("State"), PlayerController::kAnimIdle);
  // Shot n is due (n - 1) * 0.1 s after the tap, so each pass waits one interval and expects
  // exactly one more bullet; a seven-shot volley ends at about 0.6 s.
  for (int shot = 2; shot <= GetParam().shots; ++shot) {
    RunSeconds(0.1f);
    EXPECT_EQ(CountLive("Bullet"), shot);
  }
  // For seven shots this reaches about 0.9 s, late enough for an unwanted eighth shot at 0.7 s to
  // show and for the 0.65 s speed reset to have taken place.
  RunSeconds(0.3f);
  EXPECT_EQ(CountLive("Bullet"), GetParam().shots) << "and no more";
  if (GetParam().shots > 1) {
    EXPECT_FLOAT_EQ(animator.speed, 1) << "speed restored after " << GetParam().resetAfter << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, PlayerVolley,
                         ::testing::Values(VolleyCase{1, 1, 0}, VolleyCase{7, 7, 0.65f}, VolleyCase{9, 7, 0.65f},
                                           VolleyCase{0, 7, 0.65f}));

TEST(PlayerVolleyTable, SlowsTheSwingDuringTheVolley) {
  EXPECT_FLOAT_EQ(PlayerController::VolleyFor(2).animationSpeed, 0.15f);
  EXPECT_FLOAT_EQ(PlayerController::VolleyFor(5).animationSpeed, 0.2f);
  EXPECT_FLOAT_EQ(PlayerController::VolleyFor(6).resetAfter, 0.55f);
  EXPECT_FLOAT_EQ(PlayerController::VolleyFor(7).resetAfter, 0.65f);
  EXPECT_EQ(PlayerController::VolleyFor(1).animationSpeed, 0) << "a single shot leaves the speed alone";
}

TEST_F(Player, AFastCharacterIsPlacedExactlyOnAnOvershotPointAndGoesOnFromThere) {
  GameController& level = OpenLevel(12);
  player().transform().SetPosition(RoadPointPosition(1));
  // The leg holds points 2 and 3 while the character stands on point 1, so currGoIndex 0 means
  // heading for point 2 and 1 means heading for point 3.
  player().GoToAttackPoint({level.ListRoadPoints[2], level.ListRoadPoints[3]});
  player().SetSpeed(11.2f);
  engine.Step(0.3f);  // 3.36 units: 1.36 past point 2
  // The surplus 1.36 units are dropped, not carried into the next stretch: the position must equal
  // the point exactly.
  EXPECT_EQ(player().transform().position(), RoadPointPosition(2));
  EXPECT_EQ(player().currGoIndex, 1);
  engine.Step(0.3f);
  engine.Step(0.3f);  // past point 3, the end of the leg
  EXPECT_EQ(player().transform().position(), RoadPointPosition(3));
  EXPECT_EQ(player().PlayerState(), PlayerController::kTurning);
  for (int frame = 0; frame < 10; ++frame) {
    engine.Step(0.3f);
    EXPECT_EQ(player().transform().position(), RoadPointPosition(3)) << "it never oscillates around the point";
  }
}

TEST_F(Player, TheFirstLevelsFixTheAimingSpeed) {
  const std::pair<int, float> cases[] = {{1, 0.85f}, {3, 0.95f}, {4, 1.0f}};
  for (auto [levelNumber, gunSpeed] : cases) {
    GameMaster::SetUserLevel(levelNumber);
    // 1.5 matches none of the expected speeds, so reading one of them back shows that the
    // character's setup replaced the stored value as well as filling its own speedGun.
    GameMaster::SetSpeedMoveGun(1.5f);
    GameObject* character = engine.Instantiate("Characters/Character_001");
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(character->GetComponent<PlayerController>()->speedGun, gunSpeed) << "level " << levelNumber;
    EXPECT_FLOAT_EQ(GameMaster::SpeedMoveGun(), gunSpeed);
  }
}

TEST_F(Player, TheAimFanLengthHasAFloorOnTheGuidedLevels) {
  // Gun 16 has accuracy 29: 0.29, at least 0.3 on levels 1 to 3.
  const std::pair<int, float> cases[] = {{3, 0.3f}, {4, 0.29f}};
  for (auto [levelNumber, length] : cases) {
    GameMaster::SetUserLevel(levelNumber);
    GameObject* character = engine.Instantiate("Characters/Character_001");
    auto* player = character->GetComponent<PlayerController>();
    player->LoadGun(16);
    EXPECT_FLOAT_EQ(player->circleRenderer.Get()->material.GetFloat("_LineLength"), length) << "level " << levelNumber;
    // The crop radius is 0.21 in both cases; only the line length depends on the level.
    EXPECT_FLOAT_EQ(player->circleRenderer.Get()->material.GetFloat("_CropRadius"), 0.21f);
  }
}

TEST_F(Player, AimingTurnsTheBodySoTheGunHandLinesUpWithTheEnemy) {
  StartAndReachFirstStop(5);
  const Transform& hand = player().gunHandle.Get()->transform();
  const Vector3 enemyPost = RoadPointPosition(3);
  // The direction is measured from the gun hand, not from the body's origin, because the body has
  // to turn until the hand points at the post. Both vectors drop their height, so a difference in
  // height between hand and post cannot add to the angle.
  const Vector3 toEnemy = enemyPost - hand.position();
  const Vector3 flat = Vector3(toEnemy.x, 0, toEnemy.z).normalized();
  EXPECT_LT(Vector3::Angle(Vector3(hand.forward().x, 0, hand.forward().z), flat), 0.05f);
  EXPECT_TRUE(player().circleRenderer.Get()->gameObject().activeSelf()) << "the aim fan shows";
  EXPECT_FLOAT_EQ(player().ani.Get()->speed, player().speedGun);
}

TEST_F(Player, EquippingTheGunInHandChangesNothing) {
  StartAndReachFirstStop(5);
  GunController* gun = player().scriptGunController.Get();
  player().EquipNewGun(player().currGunId);
  EXPECT_EQ(player().scriptGunController.Get(), gun);
  player().EquipNewGun(16);
  EXPECT_NE(player().scriptGunController.Get(), gun);
  EXPECT_EQ(player().scriptGunController.Get()->BulletNumber(), 5);
  // No frame has run since the swap, so the old gun's object is marked for destruction but can
  // still be reached through the raw pointer. Stepping the engine before this line would break
  // that.
  EXPECT_TRUE(engine.IsDestroyDue(gun->gameObject()));
}

TEST_F(Player, ACharacterRebuiltWhileAimingAimsAtOnce) {
  GameController& level = StartAndReachFirstStop(5);
  GameObject* before = level.mainPlayer.Get();
  // Taken by value before the swap, because the old character is due for destruction afterwards
  // and the new one must stand on the same spot.
  const Vector3 where = before->transform().position();
  level.EquipCharacter();
  EXPECT_TRUE(engine.IsDestroyDue(*before));
  EXPECT_NE(level.mainPlayer.Get(), before);
  EXPECT_EQ(player().transform().position(), where);
  EXPECT_EQ(player().PlayerState(), PlayerController::kAiming);
  EXPECT_EQ(scene.follower->target.Get(), level.mainPlayer.Get()) << "the camera follows the new character";
}

TEST_F(Player, TheGuideLineShowsOnlyWhileAimingOnTheFirstThreeLevels) {
  for (int levelNumber : {3, 4}) {
    GameMaster::SetUserLevel(levelNumber);
    GameController& level = *BuildTestLevelScene(engine).controller;
    engine.Step(kFrame);
    PlayerController& character = *level.scriptPlayer.Get();
    GameObject& guide = *level.LineGuide.Get();
    // Sharing the gun handle's parent makes the guide line move and turn together with the gun.
    EXPECT_EQ(guide.transform().parent(), character.gunHandle.Get()->transform().parent());
    level.OnClickStart();
    engine.Step(kFrame);
    EXPECT_FALSE(guide.activeSelf()) << "hidden while walking, level " << levelNumber;
    ASSERT_TRUE(RunUntil([&] { return character.PlayerState() == PlayerController::kAiming; }));
    EXPECT_EQ(guide.activeSelf(), levelNumber == 3) << "while aiming, level " << levelNumber;
    // Called directly and checked without a frame in between, so the shot itself must hide the
    // line. On level 4 it was hidden already and has to stay so.
    character.FireBullet();
    EXPECT_FALSE(guide.activeSelf()) << "after firing, level " << levelNumber;
  }
}

TEST_F(Player, ALegFromAJumpPointStartsWithTheJump) {
  OpenLevel(12);
  GameObject* jump = engine.CreateObject("j_1");
  jump->transform().SetPosition(RoadPointPosition(0) + kRoadDirection);
  GameObject* stop = engine.CreateObject("k_2");
  stop->transform().SetPosition(RoadPointPosition(0) + kRoadDirection * 3);
  // The jump point is the first entry of the leg. No frame runs before the checks, so this call
  // itself must switch the animator to the jump.
  player().GoToAttackPoint({{RoadPointKindFromName("j_1"), jump}, {RoadPointKindFromName("k_2"), stop}});
  EXPECT_EQ(player().ani.Get()->GetInteger("State"), PlayerController::kAnimJump);
  EXPECT_TRUE(player().ani.Get()->IsInState("Jump"));
}

TEST_F(Player, TouchingACoinCreditsItOnce) {
  GameController& level = OpenLevel(12);
  GameObject* coin = engine.CreateObject("Coin");
  coin->SetTag("Coin");
  coin->SetLayer(layers::kPickup);
  coin->transform().SetPosition(RoadPointPosition(0) + kRoadDirection * 3 + Vector3(0, 0.7f, 0));
  coin->AddComponent<SphereCollider>()->isTrigger = true;
  coin->AddComponent<BonusCoinInfo>()->SetBonusValue(3);
  // The handle turns false once the coin is destroyed, which the wait below relies on; the raw
  // pointer could not tell.
  Handle<GameObject> handle(coin);
  const int coins = GameMaster::UserCoin();
  level.OnClickStart();
  ASSERT_TRUE(RunUntil([&] { return !handle; }, 120)) << "the coin is picked up on the way";
  EXPECT_EQ(GameMaster::UserCoin(), coins + 3);
}

TEST_F(Player, TouchingTheGateEndsTheLevelOnce) {
  GameController& level = StartAndReachFirstStop(12);
  GameObject* gate = engine.CreateObject("Gate");
  gate->SetTag("Gate");
  gate->SetLayer(layers::kPickup);
  gate->AddComponent<BoxCollider>()->isTrigger = true;
  // The gate stands on point 3, in the middle of the leg from point 2 to point 4, so the player
  // touches it before the leg ends.
  gate->transform().SetPosition(RoadPointPosition(3));
  player().SetEndOfGame();
  player().GoToAttackPoint({level.ListRoadPoints[2], level.ListRoadPoints[3], level.ListRoadPoints[4]});
  const int levelBefore = GameMaster::UserLevel();
  ASSERT_TRUE(RunUntil([&] { return player().ani.Get()->GetInteger("State") == PlayerController::kAnimAtGate; }, 120));
  RunSeconds(1.1f);
  EXPECT_FALSE(player().gameObject().activeSelf()) << "hidden 1 s after the touch";
  // Brings the time since the touch to about 1.6 s, past the clear at 1.5 s. The exact + 1 below
  // would fail if the touch were counted twice.
  RunSeconds(0.5f);
  EXPECT_EQ(GameMaster::UserLevel(), levelBefore + 1) << "cleared once, 1.5 s after the touch";
  EXPECT_EQ(level.gameState, GameController::kGameCleared);
}

}  // namespace
}  // namespace tarvolo::testing
