/*
 * Runs players over real ENet connections on the loopback address, against a room server in the
 * background or one that a player serves itself. Each test starts matchmaking, then pumps every
 * engine until the expected state or report appears, because nothing arrives while the engines
 * stand still. Between them the tests cover meeting in a room, buffered calls and streams,
 * leaving, and losing the server.
 */
#include "duel/enet_network_client.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "duel_network_fixture.h"

namespace tarvolo {
namespace {

using testing::NetworkedProbe;
using testing::Player;

constexpr int kArenaView = 1;

std::unique_ptr<Player> EnetPlayer(const std::string& nickname, std::uint16_t port) {
  // The client is added inside the callback because Player builds its engine first and then needs
  // a reference to a networking service living in it.
  auto player = std::make_unique<Player>([port](Engine& engine) -> NetworkService& {
    return engine.AddSystem<EnetNetworkClient>("127.0.0.1", port);
  });
  player->network.SetNickname(nickname);
  return player;
}

/// Steps every player's engine until `done` holds; false when it still does not after a few
/// seconds of real time (the network needs real time, so the wait is bounded, not fixed).
bool PumpUntil(const std::vector<Player*>& players, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // All engines step before the condition is tested, since one player's progress may depend on
    // the other handling its messages.
    for (Player* player : players) player->engine.RunFrames(1);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

/// A loopback port that nothing holds right now.
std::uint16_t FreeLoopbackPort() {
  // Port 0 lets the system pick a free port. A result of 0 means that the server could not start,
  // which the caller has to check.
  BackgroundRoomServer probe;
  if (!probe.Start("127.0.0.1", 0)) return 0;
  return probe.port();
}

TEST(EnetNetwork, TwoClientsMeetThroughTheServerExchangeACallAndAStreamAndHearOfALeave) {
  BackgroundRoomServer server;
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  auto master = EnetPlayer("first", server.port());
  auto guest = EnetPlayer("second", server.port());
  std::vector<Player*> both = {master.get(), guest.get()};

  master->Matchmake("1", testing::DuelProperties());
  ASSERT_TRUE(PumpUntil(both, [&] { return master->network.inRoom(); }));
  EXPECT_FALSE(static_cast<EnetNetworkClient&>(master->network).servesRoomsItself()) << "the port was taken";
  master->Spawn(kArenaView);
  // The call is made while the master is alone in the room. Being buffered, it is kept for the
  // guest who joins later.
  master->network.Call(kArenaView, "Spawn", CallTarget::OthersBuffered, {MethodArg(1001), MethodArg(std::string("a"))});
  NetworkedProbe& owner = master->Spawn(master->network.AllocateViewId());
  owner.position = Vector3(4, 5, 6);

  // As the game does: the room's messages wait until the guest has built its side.
  guest->log.onJoined = [&guest] { guest->network.SetDispatchPaused(true); };
  guest->Matchmake("1", testing::DuelProperties());
  ASSERT_TRUE(PumpUntil(both, [&] { return guest->network.inRoom(); }));
  EXPECT_FALSE(guest->network.isMasterClient());
  EXPECT_EQ(guest->network.roomProperties(), testing::DuelProperties());
  NetworkedProbe& guestArena = guest->Spawn(kArenaView);
  // The mirror takes the view id of the owner's probe, which is how the owner's stream reaches it.
  // It is made while dispatch is paused, so no update comes before it exists.
  NetworkedProbe& mirror = guest->Spawn(owner.GetComponent<NetworkView>()->viewId());
  guest->network.SetDispatchPaused(false);
  ASSERT_TRUE(PumpUntil(both, [&] { return !guestArena.calls.empty() && !mirror.positionsRead.empty(); }));
  EXPECT_EQ(guestArena.calls, (std::vector<std::string>{"Spawn 1001 a"}));
  EXPECT_EQ(mirror.positionsRead.back(), Vector3(4, 5, 6));

  guest->network.Disconnect();
  ASSERT_TRUE(PumpUntil(both, [&] { return master->log.Has("left second"); }));
  EXPECT_TRUE(master->network.isMasterClient());
}

TEST(EnetNetwork, OnAFreeLoopbackPortTheFirstGameServesRoomsAndTheSecondMeetsItThere) {
  std::uint16_t port = FreeLoopbackPort();
  ASSERT_NE(port, 0);
  auto first = EnetPlayer("first", port);
  auto second = EnetPlayer("second", port);
  std::vector<Player*> both = {first.get(), second.get()};

  first->Matchmake("1", testing::DuelProperties());
  // The second player starts only once the first is in its room. If both searched at the same
  // time, each could find none and create its own.
  ASSERT_TRUE(PumpUntil(both, [&] { return first->network.inRoom(); }));
  second->Matchmake("1", testing::DuelProperties());
  ASSERT_TRUE(PumpUntil(both, [&] { return second->network.inRoom(); }));
  EXPECT_TRUE(static_cast<EnetNetworkClient&>(first->network).servesRoomsItself());
  EXPECT_FALSE(static_cast<EnetNetworkClient&>(second->network).servesRoomsItself());
  EXPECT_EQ(second->network.roomName(), first->network.roomName());
  EXPECT_TRUE(first->log.Has("entered second"));
}

TEST(EnetNetwork, AServerThatGoesAwayIsReportedAsALostConnection) {
  BackgroundRoomServer server;
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  auto player = EnetPlayer("alone", server.port());
  player->Matchmake("1", testing::DuelProperties());
  ASSERT_TRUE(PumpUntil({player.get()}, [&] { return player->network.inRoom(); }));
  server.Stop();
  // Built the same way as ReportLog words its disconnect report, so the two texts can be compared
  // directly.
  std::string lost = "disconnected " + std::to_string(static_cast<int>(DisconnectCause::ConnectionLost));
  ASSERT_TRUE(PumpUntil({player.get()}, [&] { return player->log.Has(lost); }));
  // Losing the server must clear the room as well as the connection, not merely send a report.
  EXPECT_FALSE(player->network.inRoom());
  EXPECT_FALSE(player->network.isConnected());
}

}  // namespace
}  // namespace tarvolo
