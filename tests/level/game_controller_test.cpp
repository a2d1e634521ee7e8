/*
 * Drives a level through its GameController and reads the outcome from public state. Most tests
 * open a level with OpenLevel, or go on to the first stop with StartAndReachFirstStop, then let
 * frames pass with RunUntil or RunSeconds and shoot with TapAndStep. Screen size and stored
 * values, such as speeds, are set before opening because opening reads them. Two state fields
 * share a name: the level's own enemyState, which decides whether a tap may fire, and the enemy
 * object's enemyState, which shows what the enemy is doing. Shots are judged by the player's
 * state, the enemy's hp and the number of live objects named Bullet.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "level/level_probe.h"
#include "level_fixture.h"
#include "profile/signed_prefs.h"
#include "services/scripted_services.h"

namespace tarvolo::testing {
namespace {

using Level = LevelTest;

// The stored 17 is written before the level opens, so a build that looked at it for level 1 would
// show the wrong id and background.
TEST_F(Level, LevelOnePlaysMapZeroWhateverIsStored) {
  SignedPrefs::SetInt("curr_map", 17);
  GameController& level = OpenLevel(1);
  EXPECT_EQ(level.currMapId, 0);
  EXPECT_EQ(level.mainCamera.Get()->backgroundColor, Color::FromBytes(104, 63, 50));
  // Each fight takes four points and one more ends the road. In fight f, counted from 0, the
  // player stops at point 4f + 1 and the enemy's post is point 4f + 3, so the first fight uses 1
  // and 3 and the second 5 and 7.
  EXPECT_EQ(level.ListRoadPoints.size(), 4u * kFights + 1);
  EXPECT_EQ(level.ListRoadPoints[3].kind, RoadPointKind::EnemyPost);
}

// Nothing is stored at the first build, which gives 10. The second build runs in the same scene,
// so it must read the stored map again and also replace the background colour of the first.
TEST_F(Level, LaterLevelsPlayTheStoredMapOrMapTen) {
  GameController& level = OpenLevel(2);
  EXPECT_EQ(level.currMapId, 10);
  EXPECT_EQ(level.mainCamera.Get()->backgroundColor, Color::FromBytes(71, 103, 66));
  SignedPrefs::SetInt("curr_map", 17);
  level.BuildMapForLevel(2);
  EXPECT_EQ(level.currMapId, 17);
  EXPECT_EQ(level.mainCamera.Get()->backgroundColor, Color::FromBytes(42, 65, 17));
}

// One screen size with the camera size and scaler match it must give. Height over width is what
// tells the cases apart: 1.33 gives size 12, 1.5 gives 12.5, 1.95 gives 13 and 2.05 gives 13.5,
// and only the first has match 1.
struct AspectCase {
  Vector2 screen;
  float size;
  float match;
};

class CameraFitAtScreen : public LevelTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(CameraFitAtScreen, SizeAndScaler) {
  engine.SetScreenSize(GetParam().screen);
  GameController& level = OpenLevel(1);
  EXPECT_EQ(level.mainCamera.Get()->orthographicSize, GetParam().size);
  EXPECT_EQ(scene.canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight, GetParam().match);
}

INSTANTIATE_TEST_SUITE_P(Aspects, CameraFitAtScreen,
                         ::testing::Values(AspectCase{{600, 800}, 12, 1}, AspectCase{{400, 600}, 12.5f, 0},
                                           AspectCase{{400, 780}, 13, 0}, AspectCase{{400, 820}, 13.5f, 0}));

TEST_F(Level, RoadBlocksHighAboveAreHiddenUntilTheFirstLeg) {
  GameController& level = OpenLevel(1);
  ASSERT_EQ(level.ListRoadBlock.size(), 3u);
  EXPECT_TRUE(level.ListRoadBlock[0].Get()->activeSelf());
  EXPECT_FALSE(level.ListRoadBlock[1].Get()->activeSelf()) << "y 10 is above 7.7";
  level.OnClickStart();
  EXPECT_TRUE(level.ListRoadBlock[1].Get()->activeSelf()) << "y 10 is within 21 above the player";
  EXPECT_FALSE(level.ListRoadBlock[2].Get()->activeSelf()) << "y 30 is not";
}

// Both possible counts must turn up over the 40 seeds, since the set is compared as a whole: {1,
// 2} at level 1 and {5, 6} at level 300. A build that chose too few enemies would add a smaller
// number to the set and fail.
TEST_F(Level, BonusCoinEnemiesAreAThirdOrOneMoreAndNeverTwice) {
  GameController& level = OpenLevel(1);
  for (auto [levelNumber, fewest] : {std::pair{1, 1}, std::pair{300, 5}}) {
    std::set<std::size_t> counts;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      // Seeding before each build makes its draws repeatable, so a failure comes back in the next
      // run.
      engine.random().Seed(seed);
      level.BuildMapForLevel(levelNumber);
      counts.insert(level.listBonusCoinEnemy.size());
      for (auto [index, value] : level.listBonusCoinEnemy) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, level.numberEnemy);
        EXPECT_EQ(value, 1);
      }
      EXPECT_EQ(level.listEnemyId.size(), static_cast<std::size_t>(level.numberEnemy));
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{static_cast<std::size_t>(fewest), static_cast<std::size_t>(fewest) + 1}))
        << "level " << levelNumber;
  }
}

TEST_F(Level, TheFirstStartMakesTheWantedListAndPicksTheBoss) {
  GameController& level = OpenLevel(2);
  EXPECT_EQ(SignedPrefs::GetString("list_boss"), "31_26_27") << "made for the level opened";
  EXPECT_EQ(level.bossId, 26) << "level 2 fights the second entry";
}

// The next-play flag selects this path. The walking speed goes from 11.0 to 11.2 and the gun's
// speed from 1.9 to 2.0, while the third value falls from 0.1 to 0.08.
TEST_F(Level, AStartAfterAClearGrowsTheSpeedsAndStartsAtOnce) {
  GameMaster::SetIsNextPlay(true);
  GameMaster::SetSpeedMovePlayer(11.0f);
  GameMaster::SetSpeedMoveGun(1.9f);
  GameMaster::SetSpeedMoveGunAcce(0.1f);
  GameController& level = OpenLevel(12);
  EXPECT_FLOAT_EQ(GameMaster::SpeedMovePlayer(), 11.2f);
  EXPECT_FLOAT_EQ(GameMaster::SpeedMoveGun(), 2.0f);
  EXPECT_FLOAT_EQ(GameMaster::SpeedMoveGunAcce(), 0.08f);
  EXPECT_EQ(level.gameState, GameController::kGameRunning);
}

// The flag of the test above is left unset here, so the stored 11.0 and 0.02 must be overwritten
// with the starting values instead of being carried on.
TEST_F(Level, AStartFromHomeResetsTheSpeedsAndWaits) {
  GameMaster::SetSpeedMovePlayer(11.0f);
  GameMaster::SetSpeedMoveGunAcce(0.02f);
  GameController& level = OpenLevel(12);
  EXPECT_FLOAT_EQ(GameMaster::SpeedMovePlayer(), 8.0f);
  EXPECT_FLOAT_EQ(GameMaster::SpeedMoveGun(), 1.1f);
  EXPECT_FLOAT_EQ(GameMaster::SpeedMoveGunAcce(), 0.1f);
  EXPECT_EQ(level.gameState, GameController::kGameNotRunning);
}

TEST_F(Level, ThePlayerWalksToTheFirstStopAndTheEnemyToThePostBeyondIt) {
  GameController& level = StartAndReachFirstStop(5);
  EXPECT_EQ(level.currPointIndex, 1);
  // The comparison is exact, so the walk has to end on the point itself and not merely close to
  // it.
  EXPECT_EQ(player().transform().position(), RoadPointPosition(1));
  EXPECT_TRUE(RunUntil([&] { return level.enemyState == GameController::kEnemyWaiting; }));
  EXPECT_EQ(enemy().transform().position(), RoadPointPosition(3));
  // This index is already one past the post at point 3: it names the point the enemy would go to
  // next.
  EXPECT_EQ(level.enemyCurrPointIndex, 4);
  EXPECT_LT(Vector3::Angle(enemy().transform().forward(), -kRoadDirection), 0.01f);
}

TEST_F(Level, ATapWhilePausedNeitherStartsNorFires) {
  GameController& level = OpenLevel(5);
  GameObject& popup = *engine.CreateObject("Popup");
  level.HoldPause(popup);
  level.OnClickStart();
  EXPECT_EQ(level.gameState, GameController::kGameNotRunning);
  level.ReleasePause(popup);
  level.OnClickStart();
  ASSERT_TRUE(RunUntil([&] { return level.playerState == GameController::kPlayerReadyToFire; }));
  level.HoldPause(popup);
  // The probe's answer and a real tap are checked side by side, both during the pause and after
  // it, because bots rely on the probe to predict what a tap does.
  EXPECT_FALSE(LevelProbe(engine).TapWouldFire());
  TapAndStep();
  EXPECT_EQ(level.playerState, GameController::kPlayerReadyToFire);
  EXPECT_EQ(CountLive("Bullet"), 0);
  level.ReleasePause(popup);
  EXPECT_TRUE(LevelProbe(engine).TapWouldFire());
  TapAndStep();
  EXPECT_EQ(level.playerState, GameController::kPlayerFired);
  EXPECT_EQ(CountLive("Bullet"), 1);
  TapAndStep();
  EXPECT_EQ(CountLive("Bullet"), 1) << "a second tap in state 4 is ignored";
}

TEST_F(Level, ATapOnAButtonIsTheButtonsAndNeverFires) {
  GameController& level = StartAndReachFirstStop(5);
  WaitForEnemyAtPost();
  // A button under the tap, with nothing holding the pause.
  GameObject* object = engine.CreateObject("Button", &scene.canvas->transform());
  // Anchors at the two opposite corners with no extra size stretch the button over its whole
  // parent, so the tap lands on it wherever it falls on the canvas.
  auto* place = object->AddComponent<RectTransform>();
  place->anchorMin = Vector2(0, 0);
  place->anchorMax = Vector2(1, 1);
  place->sizeDelta = Vector2(0, 0);
  object->AddComponent<Image>();
  object->AddComponent<Button>();
  // The probe still says yes with the button in the way: it answers for the state of the fight,
  // not for what lies under the finger. The refusal below can therefore come only from the button.
  ASSERT_TRUE(LevelProbe(engine).TapWouldFire());
  TapAndStep();
  EXPECT_EQ(level.playerState, GameController::kPlayerReadyToFire);
  EXPECT_EQ(CountLive("Bullet"), 0);

  // With the button hidden the same tap fires, which shows that nothing else was holding the shot
  // back.
  object->SetActive(false);
  TapAndStep();
  EXPECT_EQ(level.playerState, GameController::kPlayerFired);
}

TEST_F(Level, ThePauseLastsUntilTheLastPopupHoldingItHasClosed) {
  GameController& level = OpenLevel(5);
  GameObject& first = *engine.CreateObject("FirstPopup");
  GameObject& second = *engine.CreateObject("SecondPopup");
  struct Case {
    const char* order;
    GameObject* closedFirst;
    GameObject* closedLast;
  };
  // Both orders use the same two popups, so each round must end with no holder left. The first
  // popup is held twice but released once; a plain counter would stay at one and keep the game
  // paused.
  for (const Case& c : {Case{"first, then second", &first, &second}, Case{"second, then first", &second, &first}}) {
    level.HoldPause(first);
    level.HoldPause(second);
    level.HoldPause(first);  // holding twice is holding once
    level.ReleasePause(*c.closedFirst);
    EXPECT_TRUE(level.IsPauseGame()) << c.order;
    level.ReleasePause(*c.closedLast);
    EXPECT_FALSE(level.IsPauseGame()) << c.order;
  }
  // A popup closed some other way than its own close holds nothing: hidden, not while it is
  // hidden; destroyed, not at all.
  level.HoldPause(first);
  // Hiding a holder suspends its hold without removing it, so the pause returns when the popup is
  // shown again, with no second HoldPause.
  first.SetActive(false);
  EXPECT_FALSE(level.IsPauseGame());
  first.SetActive(true);
  EXPECT_TRUE(level.IsPauseGame());
  // Without this release the first popup would go on holding the pause and hide the effect of
  // destroying the second.
  level.ReleasePause(first);
  level.HoldPause(second);
  engine.Destroy(&second);
  // The frame lets the requested destruction take effect before the pause is asked about.
  engine.RunFrames(1);
  EXPECT_FALSE(level.IsPauseGame());
}

TEST_F(Level, ATapBeforeTheEnemyWaitsAtItsPostIsIgnored) {
  GameController& level = StartAndReachFirstStop(5);
  WaitForEnemyAtPost();
  // Sends the enemy on from its post at point 3 by way of point 4 to the next post, point 7. The
  // level's state is set by hand because no bullet was fired, and the player stays ready, so the
  // enemy's state alone must refuse the tap.
  enemy().GoToNextAttackPoint({level.ListRoadPoints[4], level.ListRoadPoints[7]});
  level.enemyState = GameController::kEnemyHit;  // as after a hit, on its way to the next post
  TapAndStep();
  EXPECT_EQ(level.playerState, GameController::kPlayerReadyToFire);
  EXPECT_EQ(CountLive("Bullet"), 0);
  WaitForEnemyAtPost();
  EXPECT_TRUE(level.TapWouldFire());
}

TEST_F(Level, AHitThatDoesNotKillSilencesTheMissCheck) {
  GameController& level = StartAndReachFirstStop(5);
  ASSERT_TRUE(RunUntil([&] { return level.enemyState == GameController::kEnemyWaiting; }));
  TapAndStep();  // the muzzle points at the enemy's body: gun 9 deals 10 of its 20
  ASSERT_TRUE(RunUntil([&] { return enemy().hp < kEnemyHp; }, 60));
  EXPECT_EQ(enemy().hp, kEnemyHp - 10);
  EXPECT_EQ(level.enemyState, GameController::kEnemyHit);
  // The answer to a miss comes one second after the shot, so this wait goes past that moment.
  RunSeconds(1.05f);
  EXPECT_NE(enemy().enemyState, EnemyController::kAiming) << "the miss check found a hit";
  EXPECT_EQ(CountLive("Bullet"), 0) << "and the enemy did not shoot";
}

TEST_F(Level, AMissIsAnsweredByTheEnemyAfterOneSecond) {
  GameController& level = StartAndReachFirstStop(5);
  ASSERT_TRUE(RunUntil([&] { return level.enemyState == GameController::kEnemyWaiting; }));
  // Aiming 8 above the enemy's own position sends the bullet over it, so its hp must still be full
  // at the end.
  AimPlayerAt(enemy().transform().position() + Vector3(0, 8, 0));
  TapAndStep();
  // The two waits, 0.95 s and then 0.1 s more, bracket the one-second delay: nothing yet before
  // it, aiming just after it.
  RunSeconds(0.95f);
  EXPECT_EQ(enemy().enemyState, EnemyController::kWaiting);
  RunSeconds(0.1f);
  EXPECT_EQ(enemy().enemyState, EnemyController::kAiming);
  EXPECT_EQ(enemy().hp, kEnemyHp);
}

TEST_F(Level, AKillCancelsTheMissCheckAndBringsTheNextEnemy) {
  GameController& level = StartAndReachFirstStop(5);
  ASSERT_TRUE(RunUntil([&] { return level.enemyState == GameController::kEnemyWaiting; }));
  // The reference is taken now because enemy() follows the level's current enemy, which is another
  // one after the kill.
  EnemyController& first = enemy();
  AimPlayerAt(first.transform().position() + Vector3(0, kHeadHeight, 0));
  TapAndStep();
  ASSERT_TRUE(RunUntil([&] { return level.currEnemyIndex == 1; }, 60)) << "a head hit of 2 x 10 kills";
  // A check left pending would go off after the next enemy has taken over and judge it by a shot
  // meant for the last one.
  EXPECT_FALSE(level.IsInvoking("CheckEnemyDie"));
  EXPECT_EQ(first.enemyState, EnemyController::kDead);
  EXPECT_NE(level.scriptEnemy.Get(), &first);
  EXPECT_EQ(level.playerState, GameController::kPlayerWalking);
  EXPECT_EQ(level.currPointIndex, 5) << "the player heads for the next stop";
  ASSERT_TRUE(RunUntil([&] { return level.enemyState == GameController::kEnemyWaiting; }));
  EXPECT_EQ(enemy().transform().position(), RoadPointPosition(7));
}

TEST_F(Level, TheBossDeathSlowsTimeForTwoAndAHalfRealSeconds) {
  GameController& level = StartAndReachFirstStop(1);
  // With no boss attacks left, the direct call to EnemyIsDie counts as the boss's death, so no
  // fight has to be played.
  level.numberBossAttack = 0;
  level.EnemyIsDie();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.1f);
  // The physics step shrinks with the time scale, 0.02 x 0.1 = 0.002, so there is still one step
  // for every 0.02 real seconds and slow motion stays smooth.
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.002f);
  // The wait is in real time: counted in slowed time, 2.5 seconds would last 25. Checks at 2.4 s
  // and 2.6 s bracket the return to normal.
  RunSeconds(2.4f);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.1f);
  RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
  EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.02f);
}

TEST_F(Level, TheProbeSeesTheMuzzleAndTheEnemyHead) {
  GameController& level = StartAndReachFirstStop(5);
  ASSERT_TRUE(RunUntil([&] { return level.enemyState == GameController::kEnemyWaiting; }));
  LevelProbe probe(engine);
  MuzzleRay ray;
  ASSERT_TRUE(probe.PlayerMuzzleRay(ray));
  const Collider* head = probe.EnemyHead();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->transform().position(), enemy().transform().position() + Vector3(0, kHeadHeight, 0));
  float distance = 0;
  Vector3 normal;
  EXPECT_FALSE(RayIntersect(head->worldShape(), ray.origin, ray.direction, 50, distance, normal))
      << "the gun holds level: the ray passes below the head";
  AimPlayerAt(head->transform().position());
  // The ray is a copy taken when it was asked for, so it has to be fetched again after the gun is
  // turned.
  ASSERT_TRUE(probe.PlayerMuzzleRay(ray));
  EXPECT_TRUE(RayIntersect(head->worldShape(), ray.origin, ray.direction, 50, distance, normal));
  EXPECT_EQ(probe.enemyCount(), 5);
  EXPECT_EQ(probe.level(), 5);
}

}  // namespace
}  // namespace tarvolo::testing

namespace tarvolo::testing {
namespace {

TEST_F(Level, TheSceneStartReplacesTheRemindersOneAndAHalfSecondsLater) {
  // The doubles go in before the level opens, because opening already cancels reminders through
  // them. The one scheduled next makes the first emptiness check mean something.
  ScriptedServices doubles = InstallScriptedServices(engine);
  doubles.notifications->Schedule({});  // one left over from the last start
  OpenLevel(1);
  EXPECT_TRUE(doubles.notifications->pending.empty()) << "the start cancels what was pending";
  RunSeconds(1.4f);
  EXPECT_TRUE(doubles.notifications->pending.empty());
  RunSeconds(0.2f);
  EXPECT_FALSE(doubles.notifications->pending.empty()) << "a first start's reminders";
  // The fallback is "0" as well, so a key that was never written fails just like one that holds
  // "0".
  EXPECT_NE(SignedPrefs::GetString("push_1_day", "0"), "0");
}

}  // namespace
}  // namespace tarvolo::testing
