// The duel arena in the real duel scene, on two devices that meet over the in-process network
// with a message delay: the spawn handshake and start spots, the waiting clock, the entry
// fee, the race's enemies and boss plan, the tap, the results and what they record, and a
// whole duel between two bots that tap when the muzzle's ray meets the enemy's head.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "duel/duel_components.h"
#include "duel/duel_probe.h"
#include "duel/duel_rules.h"
#include "duel/local_enemy_controller.h"
#include "duel/local_player_controller.h"
#include "duel/loopback_network.h"
#include "duel/online_arena_controller.h"
#include "duel/remote_player_controller.h"
#include "arena_device.h"
#include "duel_network_fixture.h"
#include "engine/builtin_components.h"
#include "engine/clock.h"
#include "engine/template/template_library.h"
#include "engine/ui/text.h"
#include "level/level_components.h"
#include "profile/game_master.h"
#include "profile/loading_home_scene.h"
#include "profile/profile_components.h"

namespace tarvolo::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Three frames at 60 a second. What one device does shows on the other only some steps later, so
// tests wait with RunUntil instead of checking the far side at once.
constexpr float kDelay = 0.05f;


// Holds one or two devices on a shared network and moves them in lockstep. A test opens a duel
// with chosen room properties, runs until a condition holds or for a number of seconds, and may
// set onFrame to play for a device after each of its steps. The devices' arenas are then read
// directly.
class ArenaDuel : public ::testing::Test {
 protected:
  ArenaDuel() { network.SetDelay(kDelay); }

  // The master is brought all the way into its arena before the guest exists, so the room is there
  // when the guest looks for one. Without a guest the pointer stays null, and StepAll skips it.
  void Open(RoomProperties properties, bool withGuest = true) {
    master = std::make_unique<ArenaDevice>(network);
    master->Meet(true, properties);
    ASSERT_TRUE(RunUntil([&] { return master->arena() != nullptr; })) << "the master never opened the duel";
    if (!withGuest) return;
    guest = std::make_unique<ArenaDevice>(network);
    guest->Meet(false, properties);
    ASSERT_TRUE(RunUntil([&] { return guest->arena() != nullptr; })) << "the guest never opened the duel";
  }

  /// Opens the duel on both devices and runs until both race.
  void OpenAndRace(RoomProperties properties) {
    Open(std::move(properties));
    ASSERT_TRUE(RunUntil([&] { return Racing(*master) && Racing(*guest); })) << "the race never started";
  }

  // The arena is tested for null first because a device has none until its duel scene has opened.
  static bool Racing(ArenaDevice& device) { return device.arena() && device.arena()->gameState == Arena::kDuelRacing; }

  void StepAll() {
    for (ArenaDevice* device : {master.get(), guest.get()}) {
      if (!device) continue;
      device->engine().Step(kFrame);
      // The release is queued before onFrame runs, so a tap made there comes after it in the
      // queue. The release that ends that tap follows after the next step; without it the finger
      // would stay down.
      device->engine().input().QueueRelease(kTapPoint);
      if (onFrame) onFrame(*device);
    }
  }

  // The condition is checked before each step, so one that already holds costs no frames, and once
  // more after the last step. The default limit of 1200 frames is 20 seconds of game time.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      StepAll();
    }
    return done();
  }

  void RunSeconds(float seconds) {
    // Adding one half rounds to the nearest frame, so a quotient that comes out just below 180 for
    // three seconds is not cut to 179.
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5f); ++frame) StepAll();
  }

  // Builds the same keys and value types that DrawDuelRoom yields, but with chosen values, so a
  // test knows its map, start spots and bosses in advance.
  static RoomProperties Room(int map, int sides, std::string plan) {
    return {{"M", MethodArg(map)}, {"P", MethodArg(sides)}, {"B", MethodArg(std::move(plan))}};
  }

  // Declared before the devices, so it is destroyed after them; they are built on a reference to
  // it.
  LoopbackNetwork network;
  std::unique_ptr<ArenaDevice> master;
  std::unique_ptr<ArenaDevice> guest;
  // Called for each device right after its step, and left empty when a test needs no bot. Tests
  // set it before opening the duel, so it also runs while no arena or guest exists yet.
  std::function<void(ArenaDevice&)> onFrame;
};

// ---------------------------------------------------------------- start of a duel

class ArenaStartSides : public ArenaDuel, public ::testing::WithParamInterface<int> {};

TEST_P(ArenaStartSides, SidesPickTheSpotsWhileTheMasterAlwaysRunsTheFirstRoad) {
  const int sides = GetParam();
  Open(Room(3, sides, "5:2"));
  // remotePlayer is set once the other side's character has been spawned here, so waiting for both
  // means the handshake is complete on either device.
  ASSERT_TRUE(RunUntil([&] { return master->arena()->remotePlayer.Get() && guest->arena()->remotePlayer.Get(); }));

  // With sides 1 the master stands on spot A and the guest on B; with 2 they swap.
  const Vector3 masterSpot = sides == 1 ? kDuelSpotA : kDuelSpotB;
  const Vector3 guestSpot = sides == 1 ? kDuelSpotB : kDuelSpotA;
  EXPECT_EQ(master->arena()->mainPlayer->transform().position(), masterSpot);
  EXPECT_EQ(guest->arena()->mainPlayer->transform().position(), guestSpot);
  const Transform& map = master->arena()->map->transform();
  // The road depends on who is master, not on sides: with sides 2 the master stands on spot B and
  // still starts from the first child of Point1s, while the guest starts from Point2s.
  EXPECT_EQ(master->arena()->road().front().point.Get(), &map.Find("Point1s")->children().front()->gameObject());
  const Transform& guestMap = guest->arena()->map->transform();
  EXPECT_EQ(guest->arena()->road().front().point.Get(), &guestMap.Find("Point2s")->children().front()->gameObject());
  // each device shows exactly one mirror of the other, where the other started
  for (ArenaDevice* device : {master.get(), guest.get()}) {
    int mirrors = 0;
    for (GameObject* root : device->engine().activeScene()->rootObjects()) {
      // An object already asked to be destroyed can still be listed among the scene's roots, so it
      // is left out of the count.
      if (root->GetComponent<RemotePlayerController>() && !root->destroyRequested()) ++mirrors;
    }
    EXPECT_EQ(mirrors, 1);
  }
  // without a leaderboard name a player is "ME" here and a numbered guest to the other
  EXPECT_EQ(master->arena()->playerName, GameMaster::TranslateLanguage("ME"));
  // Finding the prefix at position 0 is a starts-with test. The size check below then demands
  // something after the word, so a bare "GUEST" would fail.
  EXPECT_EQ(guest->arena()->friendName.rfind(GameMaster::TranslateLanguage("GUEST"), 0), 0u);
  EXPECT_GT(guest->arena()->friendName.size(), GameMaster::TranslateLanguage("GUEST").size());
}

INSTANTIATE_TEST_SUITE_P(BothSides, ArenaStartSides, ::testing::Values(1, 2));

TEST_F(ArenaDuel, BothDevicesPayTheFeeWhenTheIntroStartsNotWhenTheyMeet) {
  Open(Room(1, 1, "5:2"));
  // GameMaster's functions name no device, so they are called through On of the device whose
  // profile is meant. Both players are in the arena by now, yet no coins are gone.
  EXPECT_EQ(master->On([] { return GameMaster::UserCoin(); }), kStartCoins);
  ASSERT_TRUE(RunUntil([&] { return master->arena()->gameState == Arena::kDuelRacing; }));
  ASSERT_TRUE(RunUntil([&] { return guest->arena()->gameState == Arena::kDuelRacing; }));
  EXPECT_EQ(master->On([] { return GameMaster::UserCoin(); }), kStartCoins - Arena::kEntryFee);
  EXPECT_EQ(guest->On([] { return GameMaster::UserCoin(); }), kStartCoins - Arena::kEntryFee);
  EXPECT_FALSE(master->arena()->PanelWaitingFriend->activeSelf());
  EXPECT_TRUE(master->arena()->PanelMainUI->activeSelf());
}

TEST_F(ArenaDuel, AloneTheClockStopsAt0046WithNotFoundAndCancellingCostsNothing) {
  Open(Room(1, 1, "5:2"), false);
  Arena& arena = *master->arena();
  // Sixty seconds run well past 46, so the text below shows a clock that has stopped rather than
  // one caught in passing.
  RunSeconds(60);
  EXPECT_EQ(arena.txtTimeCounter->text, "00:46");
  EXPECT_TRUE(arena.PanelNotFound->activeSelf());
  EXPECT_FALSE(arena.isWaitingFriend);

  // Waiting again hides the not-found panel and counts from zero: three seconds later the clock
  // reads 00:03, not 00:49.
  arena.OnClickWaitFriend();
  RunSeconds(3);
  EXPECT_FALSE(arena.PanelNotFound->activeSelf());
  EXPECT_EQ(arena.txtTimeCounter->text, "00:03");

  arena.OnClickCancelMatching();
  RunSeconds(0.5f);
  EXPECT_EQ(master->engine().activeScene()->buildIndex(), kHomeSceneIndex);
  EXPECT_EQ(master->On([] { return GameMaster::UserCoin(); }), kStartCoins);
  EXPECT_FALSE(master->player.network.isConnected());
}

// ---------------------------------------------------------------- the race

TEST_F(ArenaDuel, TheBossPlanMakesTheSixthEnemyABossWithItsMarker) {
  OpenAndRace(Room(1, 1, "5:2"));
  Arena& arena = *master->arena();
  for (int index = 0; index < 8; ++index) {
    // The index is set by hand and the enemy brought in directly, so eight enemies can be looked
    // at without fighting any.
    arena.currEnemyIndex = index;
    arena.AddEnemyToAttack();
    const LocalEnemyController* enemy = arena.currentEnemy();
    ASSERT_NE(enemy, nullptr);
    if (index == 5) {
      // Boss ids lie in 24 to 63 and ordinary ones in 1 to 19, so the ranges cannot overlap. The
      // plan "5:2" gives index 5, the sixth enemy, type 2.
      EXPECT_GE(enemy->enemyId, 24);
      EXPECT_LE(enemy->enemyId, 63);
      EXPECT_EQ(enemy->enemyType, 2);
      EXPECT_TRUE(enemy->iconRequireHeadshot);
    } else {
      EXPECT_GE(enemy->enemyId, 1) << index;
      EXPECT_LE(enemy->enemyId, 19) << index;
      EXPECT_FALSE(enemy->iconRequireHeadshot) << index;
    }
  }
}

TEST_F(ArenaDuel, OnMapTwoSeventeenKillsLeaveNoEnemyAndTheCharacterWinsAtTheGate) {
  // the guest fights on (and stays alive) while the master's enemies fall at once
  onFrame = [this](ArenaDevice& device) {
    // Until the guest is created guest.get() is null and matches no device, so only the guest's
    // own arena is ever probed.
    if (&device == guest.get() && DuelProbe(device.engine()).AimIsOnHead()) device.Tap();
  };
  OpenAndRace(Room(2, 1, "5:2"));
  Arena& arena = *master->arena();
  EXPECT_EQ(arena.currEnemyNumber, 17);
  for (int kill = 0; kill < 17; ++kill) {
    GameObject* before = arena.scriptEnemyObject.Get();
    ASSERT_NE(arena.currentEnemy(), nullptr) << kill;
    // On hands back what the lambda returns, so a lambda run only for its effect returns 0, which
    // is ignored.
    master->On([&] {
      arena.currentEnemy()->Die();
      return 0;
    });
    // No frame is stepped between the kill and this check, so Die itself must bring in the next
    // enemy. Kills 0 to 15 do so; kill 16, the seventeenth, has no successor.
    if (kill < 16) {
      EXPECT_NE(arena.scriptEnemyObject.Get(), before) << kill;
    }
  }
  EXPECT_EQ(arena.currEnemyIndex, 17);
  // Keeps the object from before the extra call, since an index of 17 on a map of 17 enemies must
  // leave it in place.
  GameObject* last = arena.scriptEnemyObject.Get();
  arena.AddEnemyToAttack();
  EXPECT_EQ(arena.scriptEnemyObject.Get(), last) << "no 18th enemy";
  // The last kill alone does not win. The character still has to walk to the gate, for which the
  // limit allows 3600 frames, or one minute.
  ASSERT_TRUE(RunUntil([&] { return arena.gameState == Arena::kDuelWon; }, 60 * 60))
      << "the character never reached the gate";
  EXPECT_EQ(arena.txtWinDesc->text, GameMaster::TranslateLanguage("YOU_FINISH"));
  // the guest hears of it and loses
  ASSERT_TRUE(RunUntil([&] { return guest->arena()->gameState == Arena::kDuelOver; }));
  EXPECT_EQ(guest->arena()->txtLoseDesc->text, GameMaster::TranslateLanguage("OPPONENT_FINISH"));
}

TEST_F(ArenaDuel, TapsCountOnlyWhileAimingOnceAndBeforeTheResult) {
  OpenAndRace(Room(1, 1, "5:2"));
  Arena& arena = *master->arena();
  master->Tap();
  StepAll();
  EXPECT_EQ(arena.playerState, Arena::kPlayerWalking) << "a tap while walking fires nothing";

  ASSERT_TRUE(RunUntil([&] { return arena.playerState == Arena::kPlayerReadyToFire; }));
  master->Tap();
  StepAll();
  EXPECT_EQ(arena.playerState, Arena::kPlayerFired);
  master->Tap();
  StepAll();
  EXPECT_EQ(arena.playerState, Arena::kPlayerFired) << "a second tap after firing";

  master->On([&] {
    arena.CallShowGameWin(Arena::kWinOpponentLeft);
    return 0;
  });
  // The player is put back into the one state in which a tap fires, so only the decided result can
  // be what blocks this tap.
  arena.playerState = Arena::kPlayerReadyToFire;
  master->Tap();
  StepAll();
  EXPECT_EQ(arena.playerState, Arena::kPlayerReadyToFire) << "a tap after the result";
}

// ---------------------------------------------------------------- results

struct ResultCase {
  const char* name;
  int streakBefore;
  int winType;  // 0: a loss
  // Points on top of the 10 the test starts with. At the same streak a win at the gate brings one
  // more than another win: 1 and 2 for the first win, 2 and 3 for the second, 3 and 4 for the
  // fourth.
  int scoreGained;
  int streakAfter;
};

class ArenaResults : public ArenaDuel, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ArenaResults, RecordTheStreakTheScoreAndTheCoinsPending) {
  const ResultCase& result = GetParam();
  Open(Room(1, 1, "5:2"), false);
  Arena& arena = *master->arena();
  master->On([&] {
    // Sets known starting values, so the totals below come from the one result. A streak of 4 that
    // ends in a loss must read 0, with the score still at 10.
    GameMaster::SetDuelWinNumber(result.streakBefore);
    GameMaster::SetDuelScore(10);
    GameMaster::SetHaveAddCoins(0);
    return 0;
  });
  if (result.winType == 0) arena.CallShowGameLose(Arena::kLoseKilled);
  else arena.CallShowGameWin(result.winType);
  arena.CallShowGameLose(Arena::kLoseOpponentFinished);  // a later result changes nothing
  arena.CallShowGameWin(Arena::kWinOpponentKilled);
  // Gives the two ignored calls above time to show an effect, if they had one, before the totals
  // and panels are read.
  RunSeconds(3);

  master->On([&] {
    EXPECT_EQ(GameMaster::DuelWinNumber(), result.streakAfter);
    EXPECT_EQ(GameMaster::DuelScore(), 10 + result.scoreGained);
    // The prize is the same for each kind of win and is noted as coins still to be added, not paid
    // into UserCoin.
    EXPECT_EQ(GameMaster::HaveAddCoins(), result.winType == 0 ? 0 : Arena::kWinCoins);
    return 0;
  });
  EXPECT_EQ(arena.PanelWin->activeSelf(), result.winType != 0);
  EXPECT_EQ(arena.PanelLose->activeSelf(), result.winType == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Streaks, ArenaResults,
    ::testing::Values(ResultCase{"FirstWinKilled", 0, 1, 1, 1}, ResultCase{"FirstWinAtGate", 0, 2, 2, 1},
                      ResultCase{"SecondWinGivenUp", 1, 3, 2, 2}, ResultCase{"SecondWinAtGate", 1, 2, 3, 2},
                      ResultCase{"FourthWin", 3, 1, 3, 4}, ResultCase{"FourthWinAtGate", 3, 2, 4, 4},
                      ResultCase{"LossEndsTheStreak", 4, 0, 0, 0}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

TEST_F(ArenaDuel, ADisconnectBeforeAResultShowsItsPanelAndKeepsTheStreak) {
  Open(Room(1, 1, "5:2"), false);
  Arena& arena = *master->arena();
  master->On([] {
    GameMaster::SetDuelWinNumber(2);
    return 0;
  });
  // The streak of 2 tells a disconnect from a loss, although both end in kDuelOver: a loss would
  // have set it to 0.
  arena.OnDisconnected(DisconnectCause::ConnectionLost);
  EXPECT_TRUE(arena.PanelDisconnected->activeSelf());
  EXPECT_EQ(arena.gameState, Arena::kDuelOver);
  EXPECT_EQ(master->On([] { return GameMaster::DuelWinNumber(); }), 2);
}

TEST_F(ArenaDuel, TheOpponentLeavingBeforeTheIntroIsAWinWithoutTheFee) {
  Open(Room(1, 1, "5:2"));
  ASSERT_TRUE(RunUntil([&] { return master->arena()->remotePlayer.Get() != nullptr; }));
  // A real disconnect, which the master learns of over the network and turns into a win. The
  // opponent has been spawned by then, but no race has begun.
  guest->player.network.Disconnect();
  ASSERT_TRUE(RunUntil([&] { return master->arena()->gameState == Arena::kDuelWon; }));
  EXPECT_EQ(master->arena()->txtWinDesc->text, GameMaster::TranslateLanguage("OPPONENT_GIVEN_UP"));
  RunSeconds(2);
  EXPECT_EQ(master->On([] { return GameMaster::HaveAddCoins(); }), Arena::kWinCoins);
}

// A result that comes in while the versus intro plays stands: the race never starts.
struct IntroResultCase {
  const char* name;
  bool connectionDrops;  // else the opponent leaves
  int gameState;
  int streakAfter;
};

class ArenaIntroResults : public ArenaDuel, public ::testing::WithParamInterface<IntroResultCase> {};

TEST_P(ArenaIntroResults, AResultDuringTheIntroIsFinal) {
  const IntroResultCase& result = GetParam();
  Open(Room(1, 1, "5:2"));
  Arena& arena = *master->arena();
  master->On([] {
    // Starting from 2 keeps the outcomes apart: a win makes it 3, a dropped connection leaves 2,
    // and a loss would make it 0.
    GameMaster::SetDuelWinNumber(2);
    return 0;
  });
  // The visible start panel marks the intro, so the result below falls between the meeting and the
  // race.
  ASSERT_TRUE(RunUntil([&] { return arena.PanelStartBattle->activeSelf(); })) << "the intro never started";
  if (result.connectionDrops) arena.OnDisconnected(DisconnectCause::ConnectionLost);
  else guest->player.network.Disconnect();
  // Keeps stepping after the result so that a race start still pending would show, as an enemy, a
  // changed index or a different game state.
  RunSeconds(5);
  EXPECT_EQ(arena.gameState, result.gameState);
  EXPECT_EQ(arena.currEnemyIndex, 0);
  EXPECT_EQ(arena.scriptEnemyObject.Get(), nullptr) << "no enemy is brought in once the duel is decided";
  EXPECT_FALSE(arena.PanelStartBattle->activeSelf());
  // Holds for the dropped connection too, which ends in kDuelOver without the lose panel.
  EXPECT_FALSE(arena.PanelLose->activeSelf());
  EXPECT_EQ(master->On([] { return GameMaster::DuelWinNumber(); }), result.streakAfter);
}

INSTANTIATE_TEST_SUITE_P(
    LeaveOrDrop, ArenaIntroResults,
    ::testing::Values(IntroResultCase{"OpponentLeaves", false, Arena::kDuelWon, 3},
                      IntroResultCase{"ConnectionDrops", true, Arena::kDuelOver, 2}),
    [](const ::testing::TestParamInfo<IntroResultCase>& info) { return info.param.name; });

TEST_F(ArenaDuel, TheOpponentsLateFinishChangesNothingAfterTheLocalGate) {
  OpenAndRace(Room(1, 1, "5:2"));
  Arena& arena = *master->arena();
  auto* mirror = arena.remotePlayer->GetComponent<RemotePlayerController>();
  ASSERT_NE(mirror, nullptr);
  // The local win and the mirror's finish run back to back with no frame between them, so the
  // order of the two calls alone decides which counts.
  master->On([&] {
    arena.CallShowGameWin(Arena::kWinAtGate);
    mirror->PlayerHitTarget();
    return 0;
  });
  RunSeconds(3);
  EXPECT_EQ(arena.gameState, Arena::kDuelWon);
  EXPECT_TRUE(arena.PanelWin->activeSelf());
  EXPECT_FALSE(arena.PanelLose->activeSelf());
  EXPECT_EQ(master->On([] { return GameMaster::DuelWinNumber(); }), 1);
}

// ---------------------------------------------------------------- a whole duel

TEST_F(ArenaDuel, TwoBotsPlayADuelToAResultThatBothDevicesRecord) {
  // Both devices play by the same rule, tapping in a frame where the aim is on the head, so
  // neither is set up to win.
  onFrame = [](ArenaDevice& device) {
    if (DuelProbe(device.engine()).AimIsOnHead()) device.Tap();
  };
  // Map 2 has 17 enemies, and this plan makes the ones at index 4 and 13 bosses, so the bots have
  // to get past both.
  OpenAndRace(Room(2, 2, "4:2,13:2"));
  // Comparing with >= accepts kDuelWon and kDuelOver alike, which needs the states before a result
  // to be numbered below them. The limit of 60 * 240 frames is four minutes of game time.
  ASSERT_TRUE(RunUntil(
      [&] {
        return master->arena()->gameState >= Arena::kDuelWon && guest->arena()->gameState >= Arena::kDuelWon;
      },
      60 * 240))
      << "no result: master " << master->arena()->gameState << " at enemy " << master->arena()->currEnemyIndex
      << ", guest " << guest->arena()->gameState << " at enemy " << guest->arena()->currEnemyIndex;
  RunSeconds(3);

  int winners = 0;
  for (ArenaDevice* device : {master.get(), guest.get()}) {
    Arena& arena = *device->arena();
    const bool won = arena.gameState == Arena::kDuelWon;
    winners += won ? 1 : 0;
    device->On([&] {
      // Winner and loser hold the same coins here: the fee is gone from both, and the winner's
      // prize appears only in HaveAddCoins.
      EXPECT_EQ(GameMaster::UserCoin(), kStartCoins - Arena::kEntryFee);
      EXPECT_EQ(GameMaster::DuelWinNumber(), won ? 1 : 0);
      EXPECT_EQ(GameMaster::DuelScore(), won ? DuelWinPoints(1, Arena::kWinAtGate) : 0);
      EXPECT_EQ(GameMaster::HaveAddCoins(), won ? Arena::kWinCoins : 0);
      return 0;
    });
    if (won) {
      // The index is zero-based and moves on with each kill, so after the last enemy, number 16,
      // it stands at 17.
      EXPECT_EQ(arena.currEnemyIndex, 17) << "a winner at the gate killed every enemy";
    } else {
      EXPECT_EQ(arena.txtLoseDesc->text, GameMaster::TranslateLanguage("OPPONENT_FINISH"));
    }
  }
  EXPECT_GE(winners, 1) << "the first to finish wins; both win only when they finish within the delay";
}

TEST_F(ArenaDuel, BodyShotsKillOrdinaryEnemiesUntilTheFirstBossShootsBack) {
  // The master aims at the body only, the guest at the head.
  onFrame = [this](ArenaDevice& device) {
    const DuelProbe probe(device.engine());
    // Picks the target by device: the master taps only when the aim is on the body and off the
    // head, the guest when it is on the head.
    if (&device == master.get() ? probe.AimIsOnBodyOnly() : probe.AimIsOnHead()) device.Tap();
  };
  OpenAndRace(Room(2, 1, "4:2,13:2"));
  ASSERT_TRUE(RunUntil([&] { return master->arena()->gameState >= Arena::kDuelWon; }, 60 * 120))
      << "the body shooter is still at enemy " << master->arena()->currEnemyIndex;
  Arena& bodyShooter = *master->arena();
  EXPECT_EQ(bodyShooter.gameState, Arena::kDuelOver);
  // Enemies 0 to 3 are dead and the fight ended at index 4, the first boss of the plan "4:2,13:2".
  EXPECT_EQ(bodyShooter.currEnemyIndex, 4) << "every ordinary enemy before the boss fell to body shots";
  EXPECT_EQ(bodyShooter.txtLoseDesc->text, GameMaster::TranslateLanguage("YOU_KILLED"));
  // The guest hears of the master's death only after the message delay, so its win is awaited
  // instead of checked at once.
  ASSERT_TRUE(RunUntil([&] { return guest->arena()->gameState == Arena::kDuelWon; }));
  EXPECT_EQ(guest->arena()->txtWinDesc->text, GameMaster::TranslateLanguage("OPPONENT_KILLED"));
}

}  // namespace
}  // namespace tarvolo::testing
