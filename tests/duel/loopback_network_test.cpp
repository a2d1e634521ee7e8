/*
 * Runs two engines in one process against a shared in-process server and checks how rooms, calls,
 * view streams, delay and disconnects behave between them. The fixture gives both players a client
 * of the same LoopbackNetwork; a test acts on one player, then steps the engines so that messages
 * travel. Results are read from each player's log of reports and from probes spawned under a view
 * id. A call or stream update takes effect on the receiver only where a probe stands under the
 * same id.
 */
#include "duel/loopback_network.h"

#include <gtest/gtest.h>

#include "duel_network_fixture.h"

namespace tarvolo {
namespace {

using testing::NetworkedProbe;
using testing::Player;

constexpr int kArenaView = 1;  // a scene view, the same on both devices

class LoopbackDuel : public ::testing::Test {
 protected:
  std::unique_ptr<Player> MakePlayer(const std::string& nickname) {
    auto player = std::make_unique<Player>([this](Engine& engine) -> NetworkService& {
      return engine.AddSystem<LoopbackClient>(network_);
    });
    player->network.SetNickname(nickname);
    return player;
  }
  /// Steps both engines a frame at a time, the master first.
  void RunFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      master->engine.RunFrames(1);
      guest->engine.RunFrames(1);
    }
  }
  // The master gets three frames to find no room and create one before the guest asks for a match.
  // That order decides who is master, and the tests built on this helper rely on it.
  void BothInOneRoom() {
    master->Matchmake("1", testing::DuelProperties());
    RunFrames(3);
    ASSERT_TRUE(master->network.inRoom());
    guest->Matchmake("1", testing::DuelProperties());
    RunFrames(3);
    ASSERT_TRUE(guest->network.inRoom());
  }

  LoopbackNetwork network_;  // outlives the players' clients
  // MakePlayer hands network_ to the client, so these initialisers need network_ declared above
  // them.
  std::unique_ptr<Player> master = MakePlayer("first");
  std::unique_ptr<Player> guest = MakePlayer("second");
};

TEST_F(LoopbackDuel, TheFirstPlayerCreatesTheRoomAndTheSecondJoinsItAsGuest) {
  BothInOneRoom();
  // The failed random join is what leads the first player to create a room. "entered second" comes
  // later, when the guest arrives; the guest gets no such report about the player already inside.
  EXPECT_EQ(master->log.reports, (std::vector<std::string>{"connected", "join random failed", "joined", "entered second"}));
  EXPECT_EQ(guest->log.reports, (std::vector<std::string>{"connected", "joined"}));
  EXPECT_TRUE(master->network.isMasterClient());
  EXPECT_FALSE(guest->network.isMasterClient());
  EXPECT_EQ(guest->network.roomName(), master->network.roomName());
  EXPECT_EQ(guest->network.roomProperties(), testing::DuelProperties()) << "every property is seen inside";
  EXPECT_EQ(guest->network.players().size(), 2u);
  EXPECT_EQ(network_.server().roomCount(), 1u);
  ASSERT_EQ(network_.server().Lobby("1").size(), 1u);
  // Of the room's properties the lobby shows only M, here 3, while a member of the room sees the
  // whole set, as checked above.
  EXPECT_EQ(network_.server().Lobby("1")[0].properties, (PropertyMap{{"M", MethodArg(3)}}));
}

TEST_F(LoopbackDuel, ClientsOfDifferentGameVersionsNeverMeet) {
  master->Matchmake("1", testing::DuelProperties());
  RunFrames(3);
  guest->Matchmake("2", testing::DuelProperties());
  RunFrames(3);
  // The master's room already exists at this point, so a failed random join shows that the search
  // keeps to the client's own game version.
  EXPECT_TRUE(guest->log.Has("join random failed"));
  EXPECT_NE(guest->network.roomName(), master->network.roomName());
  EXPECT_TRUE(guest->network.isMasterClient()) << "it made a room of its own";
  EXPECT_FALSE(master->log.Has("entered second"));
}

TEST_F(LoopbackDuel, ABufferedCallReachesAGuestWhoJoinsLaterOnceAndInOrderAcrossItsSceneLoad) {
  master->Matchmake("1", testing::DuelProperties());
  RunFrames(3);
  NetworkedProbe& masterArena = master->Spawn(kArenaView);
  master->network.Call(kArenaView, "Spawn", CallTarget::OthersBuffered, {MethodArg(1001), MethodArg(std::string("a"))});
  // Sent without buffering while nobody else is in the room, so 9 must not turn up between 1001
  // and 1002 later.
  master->network.Call(kArenaView, "Spawn", CallTarget::Others, {MethodArg(9), MethodArg(std::string("lost"))});
  master->network.Call(kArenaView, "Spawn", CallTarget::OthersBuffered, {MethodArg(1002), MethodArg(std::string("b"))});

  // As the game does: hold the room's messages while the duel scene loads, and let them in
  // once the scene has built its arena.
  NetworkedProbe* guestArena = nullptr;
  guest->engine.RegisterScene(2, "duel", [&](Engine&, Scene&) { guestArena = &guest->Spawn(kArenaView); });
  guest->log.onJoined = [this] {
    // Pausing has to happen inside the joined callback. Once buffered calls were dispatched before
    // the scene had spawned its probe, they would find no view and be dropped.
    guest->network.SetDispatchPaused(true);
    guest->engine.LoadScene(2);
  };
  guest->Matchmake("1", testing::DuelProperties());
  RunFrames(20);
  ASSERT_NE(guestArena, nullptr);
  EXPECT_TRUE(guestArena->calls.empty()) << "nothing is delivered while paused";
  guest->network.SetDispatchPaused(false);
  RunFrames(5);
  // Both buffered calls show up once and in sending order. The master's own probe stays empty
  // because OthersBuffered leaves out the sender.
  EXPECT_EQ(guestArena->calls, (std::vector<std::string>{"Spawn 1001 a", "Spawn 1002 b"}));
  EXPECT_TRUE(masterArena.calls.empty());
}

TEST_F(LoopbackDuel, AllRunsAtOnceOnTheSenderOthersOnlyOnTheReceiver) {
  BothInOneRoom();
  NetworkedProbe& masterArena = master->Spawn(kArenaView);
  NetworkedProbe& guestArena = guest->Spawn(kArenaView);

  master->network.Call(kArenaView, "Spawn", CallTarget::All, {MethodArg(7), MethodArg(std::string("both"))});
  EXPECT_EQ(masterArena.calls, (std::vector<std::string>{"Spawn 7 both"})) << "before any frame has run";
  master->network.Call(kArenaView, "Fire", CallTarget::Others, {MethodArg(Vector3(1, 2, 3)), MethodArg(Vector3(0, 0, 1))});
  RunFrames(2);
  // The sender's list has not grown: its own All call is not echoed back to it, and Fire went to
  // the others only.
  EXPECT_EQ(masterArena.calls, (std::vector<std::string>{"Spawn 7 both"}));
  EXPECT_EQ(guestArena.calls, (std::vector<std::string>{"Spawn 7 both", "Fire"}));
  EXPECT_EQ(guestArena.firedFrom, Vector3(1, 2, 3));
  EXPECT_EQ(guestArena.firedAlong, Vector3(0, 0, 1));
}

TEST_F(LoopbackDuel, CallsArrivingWhileDispatchingIsPausedWaitAndComeInOrderOnResume) {
  BothInOneRoom();
  NetworkedProbe& guestArena = guest->Spawn(kArenaView);
  guest->network.SetDispatchPaused(true);
  for (int number = 1; number <= 3; ++number)
    master->network.Call(kArenaView, "Spawn", CallTarget::Others, {MethodArg(number), MethodArg(std::string("x"))});
  RunFrames(10);
  EXPECT_TRUE(guestArena.calls.empty());
  guest->network.SetDispatchPaused(false);
  // One frame is enough for the whole backlog; the waiting calls are not spread out one per frame.
  RunFrames(1);
  EXPECT_EQ(guestArena.calls, (std::vector<std::string>{"Spawn 1 x", "Spawn 2 x", "Spawn 3 x"}));
}

TEST_F(LoopbackDuel, TheOwnersStreamIsReadByTheMirrorInOrderAboutTwentyTimesASecond) {
  BothInOneRoom();
  int viewId = master->network.AllocateViewId();
  // The first id an actor allocates is its number times kViewIdsPerActor plus one, so different
  // actors start counting at different places.
  EXPECT_EQ(viewId, master->network.localActor() * kViewIdsPerActor + 1);
  NetworkedProbe& owner = master->Spawn(viewId);
  NetworkedProbe& mirror = guest->Spawn(viewId);
  // A view the guest never made: its updates are dropped there.
  master->Spawn(master->network.AllocateViewId());

  for (int frame = 0; frame < 60; ++frame) {
    // Position and state both carry the frame number, which lets the check further down tell
    // whether they came from the same update.
    owner.position = Vector3(static_cast<float>(frame), 0, 0);
    owner.state = frame;
    RunFrames(1);
  }
  // Sixty frames make one second, so about 20 updates means roughly one for three frames, with one
  // either way allowed for where the interval starts.
  ASSERT_GE(mirror.positionsRead.size(), 19u);
  EXPECT_LE(mirror.positionsRead.size(), 21u);
  // Strictly rising x rules out repeated as well as swapped updates.
  for (std::size_t index = 1; index < mirror.positionsRead.size(); ++index)
    EXPECT_LT(mirror.positionsRead[index - 1].x, mirror.positionsRead[index].x);
  EXPECT_EQ(mirror.positionsRead.back().x, static_cast<float>(mirror.state));
  EXPECT_TRUE(owner.positionsRead.empty()) << "the owner never reads its own stream";

  // A dead writer writes nothing; the mirror keeps what it had.
  owner.dead = true;
  std::size_t readBefore = mirror.positionsRead.size();
  RunFrames(30);
  EXPECT_EQ(mirror.positionsRead.size(), readBefore);
}

TEST_F(LoopbackDuel, MessagesArriveAfterTheDelayInTheReceiversFrameTime) {
  BothInOneRoom();
  network_.SetDelay(0.5f);
  NetworkedProbe& guestArena = guest->Spawn(kArenaView);
  master->network.Call(kArenaView, "Spawn", CallTarget::Others, {MethodArg(1), MethodArg(std::string("late"))});
  // Only the guest's engine is stepped, since the delay runs on the receiver's clock. 28 frames
  // fall short of 0.5 s; three more make 31, or 0.517 s, and pass it.
  guest->engine.RunFrames(28);  // 0.467 s
  EXPECT_TRUE(guestArena.calls.empty());
  guest->engine.RunFrames(3);
  EXPECT_EQ(guestArena.calls.size(), 1u);
}

TEST_F(LoopbackDuel, APlayerWhoDisconnectsIsReportedAsLeftAndTheOtherBecomesMaster) {
  BothInOneRoom();
  master->network.Disconnect();
  RunFrames(2);
  EXPECT_EQ(master->log.reports.back(), "disconnected " + std::to_string(static_cast<int>(DisconnectCause::ClientRequest)));
  EXPECT_FALSE(master->network.inRoom());
  EXPECT_EQ(guest->log.reports.back(), "left first");
  EXPECT_TRUE(guest->network.isMasterClient());
  EXPECT_EQ(guest->network.players().size(), 1u);
}

TEST_F(LoopbackDuel, ACallForAViewTheReceiverDoesNotHaveIsDropped) {
  BothInOneRoom();
  // Nobody spawned 4242. The guest does hold a probe under another id, so the call must neither
  // land there nor cost the guest its place in the room.
  master->network.Call(4242, "Spawn", CallTarget::Others, {MethodArg(1), MethodArg(std::string("nobody"))});
  NetworkedProbe& guestArena = guest->Spawn(kArenaView);
  RunFrames(2);
  EXPECT_TRUE(guestArena.calls.empty());
  EXPECT_TRUE(guest->network.inRoom());
}

}  // namespace
}  // namespace tarvolo
