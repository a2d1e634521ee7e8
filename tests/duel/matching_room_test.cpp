/*
 * Checks the random draw of a duel room and the matchmaking that brings two devices into one. A
 * Device couples an engine and a loopback client with a matchmaker and its two panels. Once
 * StartConnectToServer is called, stepping the engines takes a device through joining or creating
 * a room and into the duel scene, where message dispatch stays paused. The remaining tests
 * interrupt or leave that path by an exit, a disconnect, a departure from the room or a disabled
 * matchmaker, and look at the panels and the room state.
 */
#include "duel/matching_room_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "duel/loopback_network.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "profile/loading_home_scene.h"

namespace tarvolo {
namespace {

struct BossPlan {
  // Zero-based places in the race of the enemies that become bosses, in the order the plan names
  // them.
  std::vector<int> enemies;
  bool wellFormed = true;
};

// Splits a plan at its commas and expects each entry to be an index, a colon and 2. For "4:2,13:2"
// the first comma is at 3, so the entry is "4:2" and start moves to 4; the next entry is "13:2",
// start becomes 9, past the size of 8, and the result is {4, 13}.
BossPlan ReadPlan(const std::string& plan) {
  BossPlan read;
  std::size_t start = 0;
  // The bound includes the size itself, so an empty plan or a trailing comma yields an empty
  // entry, which has no colon and marks the plan as malformed.
  while (start <= plan.size()) {
    const std::size_t end = std::min(plan.find(',', start), plan.size());
    const std::string entry = plan.substr(start, end - start);
    const std::size_t colon = entry.find(':');
    if (colon == std::string::npos || entry.substr(colon + 1) != "2") read.wellFormed = false;
    else read.enemies.push_back(std::stoi(entry.substr(0, colon)));
    start = end + 1;
  }
  return read;
}

TEST(DuelRoomDraw, MapSidesAndBossPlanStayInTheirRanges) {
  // A fixed seed repeats the same draws on each run, so the frequency checks at the end cannot
  // pass once and fail the next time.
  Random random(11);
  // Seven slots let map numbers 1 to 6 index directly; slot 0 stays unused.
  std::array<int, 7> maps{};
  int twoBossPlans = 0;
  for (int draw = 0; draw < 3000; ++draw) {
    const RoomProperties room = DrawDuelRoom(random);
    const int map = std::get<int>(room.at("M"));
    ASSERT_GE(map, 1);
    ASSERT_LE(map, 6);
    ++maps[static_cast<std::size_t>(map)];
    const int sides = std::get<int>(room.at("P"));
    ASSERT_TRUE(sides == 1 || sides == 2);
    const BossPlan plan = ReadPlan(std::get<std::string>(room.at("B")));
    ASSERT_TRUE(plan.wellFormed) << std::get<std::string>(room.at("B"));
    if (plan.enemies.size() == 1) {
      EXPECT_GE(plan.enemies[0], 5);
      EXPECT_LE(plan.enemies[0], 14);
      continue;
    }
    ASSERT_EQ(plan.enemies.size(), 2u);
    ++twoBossPlans;
    EXPECT_GE(plan.enemies[0], 4);
    EXPECT_LE(plan.enemies[0], 9);
    EXPECT_GE(plan.enemies[1], 13);
    // The bound depends on the map. With 17 enemies it is 17 - 4 = 13, equal to the lower bound,
    // so map 2 leaves a single choice; enemies 14 to 16 still follow that boss.
    EXPECT_LE(plan.enemies[1], kDuelEnemiesByMap[static_cast<std::size_t>(map - 1)] - 4);
    if (map == 2) {
      EXPECT_EQ(plan.enemies[1], 13) << "map 2 has 17 enemies";
    }
  }
  // An even draw gives each map about 500 of the 3000 rooms, so 350 leaves wide room for chance.
  for (int map = 1; map <= 6; ++map) EXPECT_GT(maps[static_cast<std::size_t>(map)], 350) << map;
  // The tolerance lets two-boss plans number roughly 1350 to 1650.
  EXPECT_NEAR(twoBossPlans / 3000.0, 0.5, 0.05);
}

/// One device in the home scene, with the matchmaker and its two panels.
struct Device {
  explicit Device(LoopbackNetwork& network) {
    engine.AddSystem<LoopbackClient>(network);
    // The duel scene is left empty: the matchmaker can load it, but nothing in it resumes the
    // dispatching that joining a room pauses.
    engine.RegisterScene(kDuelSceneIndex, "Duel", [](Engine&, Scene&) {});
    connecting = engine.CreateObject("PanelConnecting");
    disconnected = engine.CreateObject("PanelDisconnected");
    connecting->SetActive(false);
    disconnected->SetActive(false);
    matcher = engine.CreateObject("MatchingRoom")->AddComponent<MatchingRoomController>();
    matcher->PanelConnecting = connecting;
    matcher->PanelDisconnected = disconnected;
  }
  NetworkService& network() { return *NetworkService::Of(engine); }
  bool inDuelScene() const { return engine.activeScene() && engine.activeScene()->buildIndex() == kDuelSceneIndex; }

  Engine engine;
  GameObject* connecting = nullptr;
  GameObject* disconnected = nullptr;
  MatchingRoomController* matcher = nullptr;
};

class Matchmaking : public ::testing::Test {
 protected:
  void RunFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      first.engine.RunFrames(1);
      second.engine.RunFrames(1);
    }
  }

  LoopbackNetwork network;  // outlives the devices' clients
  Device first{network};
  Device second{network};
};

TEST_F(Matchmaking, TheFirstPlayerCreatesTheDuelRoomAndTheSecondJoinsItAsGuest) {
  first.matcher->StartConnectToServer();
  EXPECT_TRUE(first.connecting->activeSelf());
  RunFrames(5);
  ASSERT_TRUE(first.network().inRoom());
  EXPECT_TRUE(first.network().isMasterClient());
  EXPECT_TRUE(first.inDuelScene());
  EXPECT_TRUE(first.network().isDispatchPaused()) << "the arena resumes the room's messages";
  const RoomProperties& room = first.network().roomProperties();
  EXPECT_TRUE(room.contains("M") && room.contains("P") && room.contains("B"));

  second.matcher->StartConnectToServer();
  RunFrames(5);
  ASSERT_TRUE(second.network().inRoom());
  EXPECT_FALSE(second.network().isMasterClient());
  EXPECT_EQ(second.network().roomName(), first.network().roomName());
  EXPECT_EQ(second.network().roomProperties(), room);
  EXPECT_EQ(network.server().roomCount(), 1u) << "the guest creates nothing";
  EXPECT_TRUE(second.inDuelScene());
}

TEST_F(Matchmaking, ExitWhileConnectingEndsWithNoPanelAlthoughTheDisconnectIsReported) {
  first.matcher->StartConnectToServer();
  // The exit comes before a single frame has run. The disconnect it causes is reported during the
  // frames below and must not open the disconnected panel, because the player asked for it.
  first.matcher->OnClickExitFromConnecting();
  RunFrames(5);
  EXPECT_FALSE(first.connecting->activeSelf());
  EXPECT_FALSE(first.disconnected->activeSelf());
  EXPECT_FALSE(first.network().inRoom());
}

TEST_F(Matchmaking, ADisconnectBeforeARoomShowsThePanelWhoseCloseLeavesTheHomeScreenAsItWas) {
  first.matcher->StartConnectToServer();
  // The callback is called directly, so the panels can be checked at once without stepping the
  // network.
  first.matcher->OnDisconnected(DisconnectCause::ConnectionLost);
  EXPECT_FALSE(first.connecting->activeSelf());
  EXPECT_TRUE(first.disconnected->activeSelf());
  first.matcher->OnClickExitFromDisconnected();
  EXPECT_FALSE(first.disconnected->activeSelf());
}

TEST_F(Matchmaking, ComingBackToTheMasterServerAfterAMatchStartsNoOtherJoin) {
  // Kept through the duel scene's load, so it still hears the service afterwards.
  first.engine.DontDestroyOnLoad(&first.matcher->gameObject());
  first.matcher->StartConnectToServer();
  RunFrames(5);
  ASSERT_TRUE(first.network().inRoom());
  first.network().SetDispatchPaused(false);  // as the arena does once it is ready
  // Leaving the room puts the client back to connected but without a room, the same point from
  // which the matchmaker joined the first time. It must not take this as a cue to join again.
  first.network().LeaveRoom();
  RunFrames(5);
  EXPECT_TRUE(first.network().isConnected());
  EXPECT_FALSE(first.network().inRoom()) << "isConnecting stays false until the next start";
}

TEST_F(Matchmaking, ADisabledMatchmakerHearsNothing) {
  first.matcher->SetEnabled(false);
  // The service is connected directly here. With the matchmaker disabled nobody answers the
  // connection by asking for a room, so the client stays connected outside one.
  first.network().ConnectUsingSettings();
  RunFrames(5);
  EXPECT_TRUE(first.network().isConnected());
  EXPECT_FALSE(first.network().inRoom());
}

}  // namespace
}  // namespace tarvolo
