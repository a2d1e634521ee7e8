/*
 * Plays the duel's characters, enemies and guns on two simulated devices, a master and a guest,
 * and checks what each side sees. A test makes a local actor on one device and, where the peer
 * matters, a mirror with the same view id on the other. It then acts on the local one and reads
 * the mirror, the live bullets and the calls the arenas recorded. Tests whose calls or updates
 * must cross between devices advance through the fixture's RunFrames or RunSeconds, while
 * one-sided tests step a single engine directly.
 */
#include <gtest/gtest.h>

#include "duel_actors_fixture.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "profile/game_master.h"

namespace tarvolo::testing {
namespace {

// A local actor and its mirror share one of these ids, which is how calls and updates find their
// counterpart. A second actor on the same device needs another id, hence the 2001 used below.
constexpr int kCharacterView = 1001;
constexpr int kEnemyView = 1002;

using DuelActors = DuelActorsTest;

TEST_F(DuelActors, AVolleyOfThreeReachesTheMirrorAsThreeShotsATenthApartFromTheSentPoints) {
  LocalPlayerController& owner = master->MakeLocalPlayer(kCharacterView, Vector3(0, 0, 0));
  RemotePlayerController& mirror = guest->MakeMirrorPlayer(kCharacterView, Vector3(0, 0, 0));
  owner.scriptGunController.Get()->SetGunParams(10, 3);
  // The turn makes the muzzle direction differ from the world's forward axis, so a mirror bullet
  // that ignored the sent direction would fail the angle check.
  owner.transform().SetEulerAngles(Vector3(0, 30, 0));
  RunFrames(2);

  owner.FireBullet();
  // Three shots a tenth apart span about 0.2 s. The rest leaves time for the last call to arrive,
  // yet is short enough that the bullets are still flying when they are counted.
  RunSeconds(0.4f);

  const std::vector<double>& shots = guest->arena.fireTimes;
  ASSERT_EQ(shots.size(), 3u);
  // Shots can happen only on a frame step, so a gap may be off by up to one frame; the 1e-6
  // absorbs rounding.
  EXPECT_NEAR(shots[1] - shots[0], 0.1, kFrame + 1e-6);
  EXPECT_NEAR(shots[2] - shots[1], 0.1, kFrame + 1e-6);
  const std::vector<GameObject*> bullets = guest->Live("Bullet");
  ASSERT_EQ(bullets.size(), 3u) << "one harmless bullet per shot, still in flight";
  // The muzzle belongs to the master's owner while the bullets live on the guest. The comparison
  // holds because the owner does not turn after firing.
  const Transform& firePos = owner.scriptGunController.Get()->firePos.Get()->transform();
  for (GameObject* bullet : bullets) {
    ASSERT_NE(bullet->GetComponent<RemoteBulletController>(), nullptr);
    const Vector3 flight = bullet->GetComponent<Rigidbody>()->velocity;
    EXPECT_LT(Vector3::Angle(flight, firePos.forward()), 0.01f);
  }
  (void)mirror;
}

TEST_F(DuelActors, DuelBulletsLeaveExactlyAlongTheMuzzleOnEveryLevel) {
  LocalPlayerController& owner = master->MakeLocalPlayer(kCharacterView, Vector3::zero());
  LocalGunController* gun = dynamic_cast<LocalGunController*>(owner.scriptGunController.Get());
  ASSERT_NE(gun, nullptr);
  // Pitch and yaw are both set, so a bullet that followed only one of them would miss the muzzle's
  // direction.
  gun->transform().SetEulerAngles(Vector3(-10, 20, 0));
  for (int level : {1, 16, 51, 101, 201, 501, 900}) {
    GameMaster::SetUserLevel(level);
    // Twelve shots at each of seven levels, 84 in all, give a random or level-dependent spread
    // many chances to show.
    for (int shot = 0; shot < 12; ++shot) {
      gun->Fire();
      for (GameObject* bullet : master->Live("Bullet")) {
        const Vector3 flight = bullet->GetComponent<Rigidbody>()->velocity;
        EXPECT_LT(Vector3::Angle(flight, gun->firePos.Get()->transform().forward()), 0.01f) << "level " << level;
        // Removing the bullet at once keeps the next Live("Bullet") down to the next shot's
        // bullet.
        master->engine.DestroyImmediate(bullet);
      }
    }
  }
}

// The two middle flags set up the scene and killed is the expected result; name only labels a
// failure.
struct BulletCase {
  const char* name;
  bool remoteBullet;
  bool mirrorInFront;
  bool killed;
};

class DuelBulletHits : public DuelActorsTest, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(DuelBulletHits, OnlyTheLocalPlayersBulletOnAClearLineHurtsTheLocalEnemy) {
  const BulletCase& hit = GetParam();
  LocalEnemyController& enemy = master->MakeLocalEnemy(kEnemyView, EnemyController::kTypeOrdinary);
  master->BringToPost(enemy, Vector3(0, 0, 8));
  // The mirror stands halfway between the gun at z = 0 and the enemy at z = 8, turned to face the
  // gun, so a bullet flying along z meets it first.
  if (hit.mirrorInFront) master->MakeMirrorEnemy(2001, Vector3(0, 0, 4)).transform().SetForward(Vector3(0, 0, -1));

  GameObject* gunHolder = master->engine.CreateObject("Holder");
  gunHolder->transform().SetPosition(Vector3(0, 0.1f, 0));
  if (hit.remoteBullet) {
    auto* gun = gunHolder->AddComponent<RemoteGunController>();
    gun->bulletTemplate = kRemoteBulletTemplate;
    // A remote gun is told its start and direction, as it would be by a received call. The values
    // match what the local branch takes from its muzzle, so both kinds of bullet fly the same
    // line.
    gun->Fire(Vector3(0, 0.8f, 0), Vector3(0, 0, 1));
  } else {
    auto* gun = gunHolder->AddComponent<LocalGunController>();
    gun->bulletTemplate = kLocalBulletTemplate;
    // The holder serves as its own muzzle, so it has to be raised to 0.8 before Fire reads the
    // position.
    gun->firePos = gunHolder;
    gunHolder->transform().SetPosition(Vector3(0, 0.8f, 0));
    gun->Fire();
  }
  master->engine.RunFrames(60, kFrame);

  // The enemy's state and the arena's report are checked separately, since either could change
  // without the other.
  EXPECT_EQ(enemy.enemyState == EnemyController::kDead, hit.killed) << hit.name;
  EXPECT_EQ(master->arena.Count("EnemyIsDie"), hit.killed ? 1 : 0) << hit.name;
  // Blood only where the bullet may strike: its own side's enemy.
  EXPECT_EQ(master->arena.Count("Blood 7"), hit.killed || (hit.remoteBullet && hit.mirrorInFront) ? 1 : 0) << hit.name;
}

// The suffix is the index because the case names hold spaces and commas, which GoogleTest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuelBulletHits,
    ::testing::Values(BulletCase{"local bullet, clear line", false, false, true},
                      BulletCase{"local bullet, a mirror enemy in front", false, true, false},
                      BulletCase{"opponent's bullet", true, false, false},
                      BulletCase{"opponent's bullet, a mirror enemy in front", true, true, false}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(DuelActors, ANewMirrorHeadsForTheOriginAt15UnitsASecondUntilItsFirstUpdate) {
  RemotePlayerController& mirror = guest->MakeMirrorPlayer(kCharacterView, Vector3(20, 0, 0));
  // Only the guest is stepped and no owner exists, so no update can arrive. Thirty frames are half
  // a second: from x = 20 the mirror covers 7.5 units and should be near 12.5.
  guest->engine.RunFrames(30, kFrame);
  EXPECT_NEAR(mirror.transform().position().x, 20 - 15 * 0.5f, 0.05f);
}

TEST_F(DuelActors, AMirrorWhoseReceivedSpeedIsZeroStillClosesTheGapAt15UnitsASecond) {
  LocalPlayerController& owner = master->MakeLocalPlayer(kCharacterView, Vector3(0, 0, 30));
  RemotePlayerController& mirror = guest->MakeMirrorPlayer(kCharacterView, Vector3(0, 0, 0));
  RunFrames(6);  // the first updates arrive
  ASSERT_EQ(mirror.networkPosition, Vector3(0, 0, 30));
  // An owner standing still is what makes the received speed zero; without this check the test
  // could pass on an ordinary moving owner.
  ASSERT_EQ(owner.localSpeed, 0);
  const float before = mirror.transform().position().z;
  RunSeconds(1);
  // The 30-unit gap is wide enough that the mirror cannot arrive during the measured second. The
  // six frames before it cover at most 1.5 units, so a full 15 remain to be travelled.
  EXPECT_NEAR(mirror.transform().position().z - before, 15, 0.3f);
}

TEST_F(DuelActors, TouchingTheGateTwiceReportsTheFinishOnce) {
  LocalPlayerController& owner = master->MakeLocalPlayer(kCharacterView, Vector3::zero());
  guest->MakeMirrorPlayer(kCharacterView, Vector3::zero());
  GameObject* gate = master->engine.CreateObject("Gate");
  gate->SetTag("Gate");
  // Two colliders on one tagged object let the same gate be entered twice. The trigger calls are
  // made by hand, so no physics step decides whether both happen.
  auto* left = gate->AddComponent<BoxCollider>();
  auto* right = gate->AddComponent<BoxCollider>();
  owner.OnTriggerEnter(*left);
  owner.OnTriggerEnter(*right);
  RunFrames(3);
  // The finish must be recorded once on each side, as a win for the owner's device and a loss for
  // the other.
  EXPECT_EQ(master->arena.Count("Win 2"), 1);
  EXPECT_EQ(guest->arena.Count("Lose 2"), 1);
  EXPECT_EQ(owner.playerState, PlayerController::kToGate);
}

TEST_F(DuelActors, AnEnemyMirrorMadeFarBelowJumpsToTheOwnersPositionOnItsFirstUpdate) {
  LocalEnemyController& enemy = master->MakeLocalEnemy(kEnemyView, EnemyController::kTypeOrdinary);
  enemy.transform().SetPosition(Vector3(3, 0, 12));
  RemoteEnemyController& mirror = guest->MakeMirrorEnemy(kEnemyView, Vector3(0, -100, 0));
  // Six frames are a tenth of a second, in which 15 units a second would cover 1.5 units. Being
  // within 0.01 after starting 100 units below therefore means a jump and not a slide.
  RunFrames(6);
  EXPECT_LT(Vector3::Distance(mirror.transform().position(), Vector3(3, 0, 12)), 0.01f);
}

// One row of the kill rules: which enemy is hit, where and how often, then whether it dies and how
// many damage texts the arena records.
struct ShotCase {
  const char* name;
  int enemyType;
  bool head;
  int shots;
  bool killed;
  int damageTexts;
};

class DuelEnemyShots : public DuelActorsTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(DuelEnemyShots, EveryHeadShotKillsABodyShotKillsOnlyAnOrdinaryEnemy) {
  const ShotCase& shot = GetParam();
  LocalEnemyController& enemy = master->MakeLocalEnemy(kEnemyView, shot.enemyType);
  // Five hits of 10 come nowhere near 500, so a death here comes from the rule for the enemy's
  // type or the head, not from used-up hit points.
  enemy.hp = 500;
  master->engine.CreateObject("Camera")->AddComponent<Camera>();
  master->BringToPost(enemy, Vector3(0, 0, 8));
  for (int count = 0; count < shot.shots; ++count) {
    if (shot.head) enemy.HeadShotDamage(10);
    else enemy.HitDamage(10);
    // A second passes after each shot, so effects spread over several frames can finish before the
    // next hit or the checks.
    master->engine.RunFrames(60, kFrame);
  }
  EXPECT_EQ(enemy.enemyState == EnemyController::kDead, shot.killed) << shot.name;
  EXPECT_EQ(master->arena.Count("EnemyIsDie"), shot.killed ? 1 : 0) << shot.name;
  // An ordinary enemy dies without a damage text, while a boss shows one per hit, the fatal head
  // shot included.
  EXPECT_EQ(master->arena.Count("Damage -10"), shot.damageTexts) << shot.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DuelEnemyShots,
                         ::testing::Values(ShotCase{"ordinary, body", EnemyController::kTypeOrdinary, false, 1, true, 0},
                                           ShotCase{"ordinary, head", EnemyController::kTypeOrdinary, true, 1, true, 0},
                                           ShotCase{"boss, body x5", EnemyController::kTypeBoss, false, 5, false, 5},
                                           ShotCase{"boss, head", EnemyController::kTypeBoss, true, 1, true, 1}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(DuelActors, AHitOnAnEnemyStillRunningToItsPostDoesNothing) {
  LocalEnemyController& enemy = master->MakeLocalEnemy(kEnemyView, EnemyController::kTypeOrdinary);
  // The enemy is sent off without BringToPost, and two frames are too few to finish the leg, so
  // both hits land while it is still running. The same hits kill an ordinary enemy at its post.
  enemy.GoToAttackPoint(master->EnemyLeg(Vector3(0, 0, 8)), EnemyController::kGoOrdinary);
  master->engine.RunFrames(2, kFrame);
  enemy.HitDamage(10);
  enemy.HeadShotDamage(10);
  EXPECT_NE(enemy.enemyState, EnemyController::kDead);
  EXPECT_EQ(master->arena.Count("EnemyIsDie"), 0);
}

TEST_F(DuelActors, AnEnemyLeftAloneAtItsPostShootsBySelfSevenSecondsAfterItWasMadeUnlessCancelled) {
  for (bool cancel : {false, true}) {
    // The clock starts before the enemy is made, so the time spent bringing it to its post counts
    // towards the seven seconds.
    const double madeAt = master->engine.time().time;
    LocalEnemyController& enemy = master->MakeLocalEnemy(kEnemyView, EnemyController::kTypeOrdinary);
    master->BringToPost(enemy, Vector3(0, 0, 8));
    if (cancel) enemy.RemoveCallAutoFire();
    while (master->engine.time().time - madeAt < 6.9) master->engine.RunFrames(1, kFrame);
    // At 6.9 s both passes must still be waiting. This shows that the shot is not early and that
    // cancelling changes nothing else so far.
    EXPECT_EQ(enemy.enemyState, EnemyController::kWaiting) << "cancel " << cancel;
    // Another second takes the clock to about 7.9 s, past the moment of the automatic shot.
    master->engine.RunFrames(60, kFrame);
    EXPECT_EQ(enemy.enemyState == EnemyController::kWaiting, cancel) << "cancel " << cancel;
    // The next pass makes an enemy with the same view id, so this one has to be gone first.
    master->engine.DestroyImmediate(&enemy.gameObject());
  }
}

TEST_F(DuelActors, TheDeathsOnOneDeviceBecomeTheRightResultsOnTheOther) {
  LocalPlayerController& owner = master->MakeLocalPlayer(kCharacterView, Vector3::zero());
  RemotePlayerController& mirror = guest->MakeMirrorPlayer(kCharacterView, Vector3::zero());
  LocalEnemyController& enemy = master->MakeLocalEnemy(kEnemyView, EnemyController::kTypeOrdinary);
  RemoteEnemyController& enemyMirror = guest->MakeMirrorEnemy(kEnemyView, Vector3(0, -100, 0));
  master->BringToPost(enemy, Vector3(0, 0, 8));

  enemy.HitDamage(10);
  RunFrames(3);
  EXPECT_EQ(enemyMirror.enemyState, EnemyController::kDead);
  // The whole call list is compared, not a count, so an extra, repeated or misplaced report fails
  // as well.
  EXPECT_EQ(guest->arena.calls, (std::vector<std::string>{"RollDie"}));

  owner.Die();
  RunFrames(3);
  // The lists are not cleared between the two deaths, so the enemy's entries stay in front of the
  // character's.
  EXPECT_EQ(master->arena.calls, (std::vector<std::string>{"EnemyIsDie", "RollDie", "PlayerIsDie", "RollDiePlayer"}));
  // The owner's death turns into a win on the guest, recorded as "Win 1", where reaching the gate
  // gives "Win 2".
  EXPECT_EQ(guest->arena.calls, (std::vector<std::string>{"RollDie", "RollDieRemotePlayer", "Win 1"}));
  EXPECT_EQ(mirror.aniState, PlayerController::kAnimDead);
}

TEST_F(DuelActors, AnEnemysShotKillsTheOwnersCharacterAndTheMirrorFiresAHarmlessBulletFromTheSentPoint) {
  // The character stands where the enemy's muzzle points at its chest.
  LocalPlayerController& owner = master->MakeLocalPlayer(kCharacterView, Vector3(-0.6f, 0.6f, 0));
  LocalEnemyController& enemy = master->MakeLocalEnemy(kEnemyView, EnemyController::kTypeOrdinary);
  RemoteEnemyController& mirror = guest->MakeMirrorEnemy(kEnemyView, Vector3(0, -100, 0));
  LocalPlayerController& guestsOwn = guest->MakeLocalPlayer(2001, Vector3(-0.6f, 0.6f, 0));  // in the mirror shot's way
  enemy.SetPlayerTransform(&owner.gameObject());
  master->BringToPost(enemy, Vector3(0, 0, 8));

  enemy.FireToPlayer();
  RunFrames(3);
  EXPECT_EQ(mirror.enemyState, EnemyController::kFired);
  EXPECT_EQ(guest->arena.Count("SoundEnemyFire"), 1);
  const std::vector<GameObject*> mirrorShots = guest->Live("Bullet");
  ASSERT_EQ(mirrorShots.size(), 1u);
  EXPECT_NE(mirrorShots[0]->GetComponent<RemoteEnemyBulletController>(), nullptr);
  // The muzzle is read on the master, while the bullet is the guest's. A line straight down -z
  // from one to the other shows that the sent point was used.
  const Vector3 muzzle = enemy.gunFirePos.Get()->transform().position();
  const Vector3 flown = mirrorShots[0]->transform().position() - muzzle;
  EXPECT_LT(Vector3::Angle(flown, Vector3(0, 0, -1)), 0.5f) << "it left from the sent point";
  EXPECT_LT(Vector3::Angle(mirrorShots[0]->GetComponent<Rigidbody>()->velocity, Vector3(0, 0, -1)), 0.5f);

  RunSeconds(0.5f);
  EXPECT_EQ(master->arena.Count("PlayerIsDie"), 1);
  EXPECT_EQ(guest->arena.Count("PlayerIsDie"), 0) << "the mirror's bullet hurts nobody";
  // The guest's own character stands in the bullet's path and must survive, since the real hit is
  // decided on the enemy owner's device.
  EXPECT_NE(guestsOwn.aniState, PlayerController::kAnimDead);
  EXPECT_TRUE(guest->Live("Bullet").empty()) << "it ended on the character it reached";
}

TEST_F(DuelActors, TheLocalEnemysBulletPassesThroughTheMirrorAndKillsTheLocalCharacter) {
  LocalPlayerController& owner = master->MakeLocalPlayer(kCharacterView, Vector3(0, 0, 0));
  // The mirror at z = 3 stands between the gun at z = 6 and the local character at z = 0, so the
  // character can die only if the bullet goes through.
  master->MakeMirrorPlayer(2001, Vector3(0, 0, 3));
  GameObject* holder = master->engine.CreateObject("Holder");
  holder->transform().SetPosition(Vector3(0, 0.7f, 6));
  holder->transform().SetForward(Vector3(0, 0, -1));
  auto* gun = holder->AddComponent<LocalEnemyGunController>();
  gun->bulletTemplate = kLocalEnemyBulletTemplate;
  gun->Fire();
  master->engine.RunFrames(30, kFrame);
  EXPECT_EQ(owner.aniState, PlayerController::kAnimDead);
  EXPECT_EQ(master->arena.Count("PlayerIsDie"), 1);
}

}  // namespace
}  // namespace tarvolo::testing
