/*
 * Checks how an enemy behaves at its post: being hit, moving on, aiming and firing, dying, and
 * coming in. The fixture opens level 5 and waits until the first enemy stands at its post, since
 * hits count only in that state. Tests then call the enemy directly or fire through the player and
 * step time between checks. The last group builds a carrier and a boss by hand to time the carried
 * entries.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "level/bullet_controller.h"
#include "level/enemy_gun_controller.h"
#include "level/parachup_controller.h"
#include "level_fixture.h"

namespace tarvolo::testing {
namespace {

class Enemy : public LevelTest {
 protected:
  /// Level 5, the character at its first stop and the enemy waiting at its post.
  void SetUp() override {
    StartAndReachFirstStop(5);
    WaitForEnemyAtPost();
  }
  // Reads the animator's State parameter, which the enemy sets to choose its pose.
  int AnimState() { return enemy().ani.Get()->GetInteger("State"); }
};

TEST_F(Enemy, TheHitReactionIsLockedForPointEightSecondsAndMovesOnOncePerPost) {
  EnemyController& target = enemy();
  // Raised so that the two hits of 4 cannot kill; 100 - 4 - 4 leaves the 92 checked below.
  target.hp = 100;
  target.HitDamage(4);
  EXPECT_EQ(AnimState(), EnemyController::kAnimHit);
  RunSeconds(0.2f);
  EXPECT_EQ(AnimState(), EnemyController::kAnimIdle);
  target.HitDamage(4);
  EXPECT_EQ(AnimState(), EnemyController::kAnimIdle) << "locked: no second reaction";
  EXPECT_EQ(target.hp, 92) << "but the damage counts";
  // This is 0.7 s after the first hit. The move is due at 1 s counted from that hit, and the
  // second hit at 0.2 s must not put it off.
  RunSeconds(0.5f);
  EXPECT_EQ(target.enemyState, EnemyController::kWaiting);
  RunSeconds(0.35f);  // 1.05 s after the first hit
  EXPECT_EQ(target.enemyState, EnemyController::kRunning) << "sent on 1 s after its first hit";
  EXPECT_EQ(controller().enemyCurrPointIndex, 8) << "to the next post, index 7";
  EXPECT_EQ(controller().currPointIndex, 5) << "and the player to the next stop";
  ASSERT_TRUE(RunUntil([&] { return target.enemyState == EnemyController::kWaiting; }));
  EXPECT_EQ(target.transform().position(), RoadPointPosition(7));
  // A second hit that scheduled a move of its own would still be pending here and would push the
  // enemy off the post it has just reached.
  EXPECT_FALSE(target.IsInvoking("GotoNext")) << "exactly one move for the post";
}

// Calling FireToPlayer takes the enemy out of its waiting state, and from then on a hit is dropped
// without changing its health.
TEST_F(Enemy, HitsCountOnlyWhileWaitingAtThePost) {
  EnemyController& target = enemy();
  target.FireToPlayer();
  target.HitDamage(5);
  EXPECT_EQ(target.hp, kEnemyHp) << "an aiming enemy takes no damage";
}

// The first hit schedules the move for 1 s later and the kill comes at 0.3 s. The check at 1.3 s
// is past the planned time, so a move left pending would have replaced the dead state.
TEST_F(Enemy, AKillWithinASecondOfTheFirstHitNeverMovesOn) {
  EnemyController& target = enemy();
  target.HitDamage(10);
  RunSeconds(0.3f);
  target.HeadShotDamage(5);
  EXPECT_EQ(target.hp, 0);
  EXPECT_EQ(target.enemyState, EnemyController::kDead);
  RunSeconds(1);
  EXPECT_EQ(target.ani.Get()->GetInteger("State"), EnemyController::kAnimDead);
  EXPECT_NE(target.transform().parent(), nullptr) << "flung away on its roller";
  Handle<GameObject> body(&target.gameObject());
  // Together with the second above this makes 3.1 s since the death, just past the 3 s after which
  // the roller and the body on it are removed.
  RunSeconds(2.1f);
  EXPECT_FALSE(body) << "gone with its roller 3 s after its death";
}

TEST_F(Enemy, FiresOnlyOnceItsGunIsWithinFiveDegreesOfTheChest) {
  EnemyController& target = enemy();
  target.FireToPlayer();
  Transform& gun = target.enemyGun.Get()->transform();
  const Vector3 chest = player().transform().position() + Vector3(0, EnemyController::kChestHeight, 0);
  // Points the gun a given angle away from the chest. The axis is level and at right angles to the
  // aim, so the error is purely vertical and the whole angle counts.
  auto pointGunOff = [&](float degrees) {
    const Vector3 straight = (chest - gun.position()).normalized();
    const Vector3 across = Vector3::Cross(Vector3::up(), straight).normalized();
    const Vector3 off = Quaternion::AngleAxis(degrees, across) * straight;  // up or down only
    gun.SetRotation(Quaternion::LookRotation(off));
  };
  // Set immediately before the step: 6 degrees has to keep the enemy aiming, 4 degrees has to
  // release exactly one bullet.
  pointGunOff(6);
  engine.Step(kFrame);
  EXPECT_EQ(target.enemyState, EnemyController::kAiming);
  EXPECT_EQ(CountLive("Bullet"), 0);
  pointGunOff(4);
  engine.Step(kFrame);
  EXPECT_EQ(target.enemyState, EnemyController::kFired);
  EXPECT_EQ(CountLive("Bullet"), 1);
  EXPECT_FALSE(target.ani.Get()->enabled()) << "the pose freezes";
  ASSERT_TRUE(RunUntil([&] { return controller().gameState != GameController::kGameRunning; }, 60))
      << "the bullet reaches the player";
  EXPECT_EQ(player().ani.Get()->GetInteger("State"), PlayerController::kAnimDead);
}

TEST_F(Enemy, ABulletTouchingTheHeadThenTheBodyDealsOnlyTheHeadHit) {
  EnemyController& target = enemy();
  target.hp = 100;
  GameObject* bullet = engine.Instantiate(kPlayerBulletTemplate, target.transform().position() - kRoadDirection,
                                          Quaternion::identity());
  auto* shot = bullet->GetComponent<BulletController>();
  shot->SetDamage(10);
  GameObject& enemyObject = target.gameObject();
  // Both contacts arrive before the engine steps, so the bullet still exists at the second one and
  // has to remember that it is spent. The head doubles the 10 damage: 100 - 20 gives 80, where a
  // counted body hit as well would leave 70.
  shot->OnTriggerEnter(*enemyObject.transform().Find("Head")->gameObject().GetComponent<Collider>());
  shot->OnTriggerEnter(*enemyObject.transform().Find("Body")->gameObject().GetComponent<Collider>());
  EXPECT_EQ(target.hp, 80);
  Handle<GameObject> spent(bullet);
  engine.Step(kFrame);
  EXPECT_FALSE(spent) << "the bullet ends at the head";
}

TEST_F(Enemy, AWallInTheWayTakesTheBullet) {
  EnemyController& target = enemy();
  const Vector3 muzzle = player().scriptGunController.Get()->firePos.Get()->transform().position();
  GameObject* wall = engine.CreateObject("Wall");
  // The bullet has to recognise the wall, so the object gets the wall layer. Turned along the
  // road, it sets its 3 by 5 face across the shot, halfway between muzzle and enemy.
  wall->SetLayer(layers::kWall);
  wall->transform().SetPosition(Vector3::Lerp(muzzle, target.transform().position(), 0.5f));
  wall->transform().SetRotation(kAlongRoad);
  wall->AddComponent<BoxCollider>()->size = Vector3(3, 5, 0.2f);
  TapAndStep();
  RunSeconds(0.5f);
  EXPECT_EQ(target.hp, kEnemyHp);
  EXPECT_EQ(CountLive("Bullet"), 0);
  EXPECT_GE(CountLive("Piece"), 3) << "debris off the wall";
  EXPECT_EQ(CountLive("Impact"), 1);
}

// A real shot from the player, not a direct call, so the bullet's flight and contact are covered.
// The number of droplets varies, hence a range of 5 to 7.
TEST_F(Enemy, ABodyHitThrowsBloodFromTheSurface) {
  TapAndStep();
  RunSeconds(0.3f);
  EXPECT_EQ(enemy().hp, kEnemyHp - 10);
  const int droplets = CountLive("Piece");
  EXPECT_GE(droplets, 5);
  EXPECT_LE(droplets, 7);
  RunSeconds(10);
  EXPECT_EQ(CountLive("Piece"), 0) << "droplets go after 10 s";
}

TEST_F(Enemy, AnOrdinaryEnemyDropsFromFiveUnitsAboveItsEntryPoint) {
  // The next enemy comes in after this one dies.
  enemy().hp = 1;
  enemy().HitDamage(1);
  // Fetched again after the kill, because enemy() now gives the newcomer. Its entry point, 8, is
  // one beyond the post at 7.
  EnemyController& next = enemy();
  const Vector3 entry = RoadPointPosition(8);
  EXPECT_EQ(next.transform().position(), entry + Vector3(0, EnemyController::kDropHeight, 0));
  EXPECT_EQ(next.speed, EnemyController::kStartSpeed);
  engine.Step(kFrame);
  EXPECT_GT(next.speed, EnemyController::kStartSpeed) << "speeding up on the first step";
  // By the time it reaches the second point of its leg the speed has climbed to the maximum and
  // must equal it exactly, not overshoot.
  ASSERT_TRUE(RunUntil([&] { return next.currGoIndex == 1; }));
  EXPECT_EQ(next.speed, EnemyController::kOrdinaryMaxSpeed);
}

TEST_F(Enemy, AShieldComesBackOnlyAtTheNextPost) {
  EnemyController& target = enemy();
  GameObject* shield = engine.CreateObject("Shield", &target.transform());
  shield->SetActive(false);
  target.SetShield(shield);
  target.hp = 100;
  // A light hit is used to send the enemy on, 1 s later, since that is what takes it to another
  // post.
  target.HitDamage(1);
  RunSeconds(1.05f);
  EXPECT_EQ(target.enemyState, EnemyController::kRunning);
  EXPECT_FALSE(shield->activeSelf()) << "hidden while it moves on";
  ASSERT_TRUE(RunUntil([&] { return target.enemyState == EnemyController::kWaiting; }));
  EXPECT_TRUE(shield->activeSelf()) << "shown at the next post";
  target.FireToPlayer();
  EXPECT_FALSE(shield->activeSelf()) << "hidden when it shoots";
}

// How the boss comes in and how long that takes. The unnamed namespace keeps it apart from the
// type of the same name in the boss tests.
struct EntryCase {
  int goType;
  float seconds;  // until the boss stands on its post
};

class BossEntry : public LevelTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(BossEntry, LandsOnItsPostInTime) {
  GameController& level = OpenLevel(5);
  GameObject* carrier = engine.CreateObject("Carrier");
  auto* parachute = carrier->AddComponent<ParachupController>();
  // Off at first, so finding it enabled later shows that the landing switched it on.
  parachute->SetEnabled(false);
  // Starts far below the road, so standing exactly on the post at the end is the work of the entry
  // and not of the starting place.
  GameObject* boss = engine.Instantiate("Enemies/Enemy_001", Vector3(0, -100, 0), Quaternion::identity());
  // Attached before the entry begins, because the boss rides on its parent and is released from it
  // on landing.
  boss->transform().SetParent(&carrier->transform());
  auto* enemy = boss->GetComponent<EnemyController>();
  enemy->scriptGameController = &level;
  Handle<GameObject> carrierHandle(carrier);
  // The leg runs from road point 4 to point 3, where the boss has to land.
  enemy->GoToAttackPoint({level.ListRoadPoints[4], level.ListRoadPoints[3]}, GetParam().goType);
  RunSeconds(GetParam().seconds - 0.05f);
  // Turning is the state that follows the landing, so seeing it here would mean an early arrival.
  // The next sample, 0.05 s past the expected time, requires it to be off the carrier and on the
  // post.
  EXPECT_NE(enemy->enemyState, EnemyController::kTurning) << "still on its way";
  RunSeconds(0.1f);
  EXPECT_EQ(enemy->transform().parent(), nullptr);
  EXPECT_EQ(enemy->transform().position(), RoadPointPosition(3));
  ASSERT_TRUE(RunUntil([&] { return enemy->enemyState == EnemyController::kWaiting; }));
  EXPECT_EQ(level.enemyState, GameController::kEnemyWaiting);
  // The two kinds of carrier end differently: the roller is just made inactive and still exists,
  // while the parachute flies on by itself and is destroyed.
  if (GetParam().goType == EnemyController::kGoRolling) {
    EXPECT_FALSE(carrier->activeSelf()) << "the roller is hidden";
  } else {
    EXPECT_TRUE(parachute->enabled()) << "the parachute flies off";
    RunSeconds(3);
    EXPECT_FALSE(carrierHandle) << "and is gone 3 s after the landing";
  }
}

// Rolling in takes 0.6 s. The two flying types share 1.75 s.
INSTANTIATE_TEST_SUITE_P(Types, BossEntry,
                         ::testing::Values(EntryCase{EnemyController::kGoRolling, 0.6f}, EntryCase{2, 1.75f},
                                           EntryCase{5, 1.75f}));

}  // namespace
}  // namespace tarvolo::testing
