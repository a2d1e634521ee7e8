// What one connection may make the room server do: its rate, the size of its messages, the
// calls a room keeps for it, the views it may send on, and the texts it names itself with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/peer_text.h"
#include "server/room_server.h"

namespace tarvolo {
namespace {

// A room server with a hand-turned clock, whose connections are mailboxes.
class RoomServerLimits : public ::testing::Test {
 protected:
  // Connects and says hello, which the tests do before any other message. Numbers start at 1 and
  // are not reused within a test.
  ConnectionId Greet(const std::string& nickname) {
    ConnectionId connection = next_++;
    server_.OnConnected(connection);
    Send(connection, HelloMessage{kRoomProtocolVersion, "1", nickname});
    return connection;
  }
  /// A master in a room and a guest who joined it; both mailboxes emptied.
  std::pair<ConnectionId, ConnectionId> Pair() {
    const ConnectionId master = Greet("master");
    Send(master, CreateRoomMessage{});
    const ConnectionId guest = Greet("guest");
    Send(guest, JoinRandomMessage{});
    // Drops the answers to the greeting and joining, so later counts hold only what the test
    // itself caused.
    boxes_.clear();
    return {master, guest};
  }
  // Goes through the real encoding, so the size limit sees the same bytes as it would from the
  // network.
  void Send(ConnectionId connection, const ClientMessage& message) { server_.OnMessage(connection, Encode(message)); }
  template <class T>
  int Count(ConnectionId connection) const {
    // Looks the box up with find, since a connection that was sent nothing has none, and
    // operator[] is not available in a const method.
    auto box = boxes_.find(connection);
    if (box == boxes_.end()) return 0;
    int count = 0;
    for (const ServerMessage& message : box->second) count += std::holds_alternative<T>(message) ? 1 : 0;
    return count;
  }
  template <class T>
  std::vector<T> All(ConnectionId connection) const {
    std::vector<T> found;
    if (auto box = boxes_.find(connection); box != boxes_.end()) {
      for (const ServerMessage& message : box->second) {
        if (const T* held = std::get_if<T>(&message)) found.push_back(*held);
      }
    }
    return found;
  }

  double now_ = 0;
  std::vector<ConnectionId> closed_;
  std::map<ConnectionId, std::vector<ServerMessage>> boxes_;
  // Declared after the clock, the closed list and the mailboxes because its callbacks use them:
  // they are built before the server and destroyed after it.
  RoomServer server_{[this](ConnectionId connection, Channel,
                            std::vector<std::uint8_t> bytes) { boxes_[connection].push_back(*DecodeServerMessage(bytes)); },
                     [this](ConnectionId connection) { closed_.push_back(connection); }, [this] { return now_; }};
  ConnectionId next_ = 1;
};

struct PaceCase {
  const char* name;
  int messagesPerSecond;
  int bytesOfEach;  // of padding text in each call
  double seconds;
  bool closed;
};

// Takes only the parameter interface, as the fixture already derives from Test and TestWithParam
// would bring in a second copy.
class RoomServerPace : public RoomServerLimits, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(RoomServerPace, APlayerOverTheRateIsTurnedOutAndTheOtherHearsItLeft) {
  const PaceCase& pace = GetParam();
  const auto [master, guest] = Pair();
  const std::string padding(static_cast<std::size_t>(pace.bytesOfEach), 'p');
  // The number of messages in the whole run, for example 45 a second for 20 seconds makes 900.
  const int total = static_cast<int>(pace.messagesPerSecond * pace.seconds);
  // Stops at the first closing, so nothing is sent for a connection that the server has given up.
  for (int index = 0; index < total && closed_.empty(); ++index) {
    // Spreads the messages evenly over the clock: at 400 a second each comes 2.5 ms after the one
    // before.
    now_ = index / static_cast<double>(pace.messagesPerSecond);
    Send(guest, SendCallMessage{1, 2001, "GunFireBulletOnNetwork", {MethodArg(padding)}});
  }
  // For a closed case the list must hold the guest and nobody else, so the master is not punished
  // for the other's rate.
  EXPECT_EQ(closed_ == std::vector<ConnectionId>{guest}, pace.closed);
  EXPECT_EQ(Count<PlayerLeftMessage>(master), pace.closed ? 1 : 0);
  EXPECT_EQ(server_.peerLog().Total(PeerFault::OverRateLimit), pace.closed ? 1u : 0u);
}

// FewButLargeMessages sends 40 messages a second, far fewer than the 180 that AHeadlessDuel is
// allowed, so it is the bytes that turn it out: 40 * 1900 is 76000 of padding a second against 180
// * 40, or 7200.
INSTANTIATE_TEST_SUITE_P(
    Paces, RoomServerPace,
    ::testing::Values(PaceCase{"AWindowsDuel", 45, 40, 20, false}, PaceCase{"AHeadlessDuel", 180, 40, 20, false},
                      PaceCase{"ABurstOfThreeThousand", 100000, 40, 0.03, true},
                      PaceCase{"ASteadyFlood", 400, 40, 10, true},
                      PaceCase{"FewButLargeMessages", 40, 1900, 10, true}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

TEST_F(RoomServerLimits, OversizedMessagesAndCallsOnOtherPlayersViewsAreDroppedAndLoggedOncePerKind) {
  const auto [master, guest] = Pair();
  // The padding alone is as long as the cap, so the view and method name around it push the
  // message over.
  const std::size_t cap = server_.caps().messageBytes;
  for (int repeat = 0; repeat < 50; ++repeat) {
    now_ += 0.1;  // well inside the rate
    Send(guest, SendCallMessage{1, 2001, "Pad", {MethodArg(std::string(cap, 'x'))}});
    Send(guest, SendCallMessage{1, 1001, "HidePlayer", {}});  // the master's character
    Send(guest, SendStreamMessage{1001, {MethodArg(Vector3(0, 0, 0))}});
  }
  Send(guest, SendCallMessage{1, 7, "SpawnPlayerOnNetwork", {MethodArg(2001)}});  // the scene's view is shared
  const std::vector<CallMessage> relayed = All<CallMessage>(master);
  // Of 151 messages only the last may arrive, the one on the scene's view.
  ASSERT_EQ(relayed.size(), 1u);
  EXPECT_EQ(relayed[0].method, "SpawnPlayerOnNetwork");
  EXPECT_EQ(relayed[0].senderActor, 2) << "stamped with the guest's actor";
  EXPECT_EQ(Count<StreamMessage>(master), 0);
  EXPECT_EQ(server_.peerLog().Count(guest, PeerFault::TooLarge), 50u);
  // Two in each of the 50 rounds, the call and the stream, both on the master's view 1001.
  EXPECT_EQ(server_.peerLog().Count(guest, PeerFault::ForeignView), 100u);
  EXPECT_TRUE(closed_.empty());
}

TEST_F(RoomServerLimits, BufferedCallsStopBeingKeptAtThePlayersCapButAreStillRelayed) {
  const ConnectionId master = Greet("master");
  Send(master, CreateRoomMessage{});
  // Forty of these make 60000 bytes of padding, enough to run into the cap.
  const std::string padding(1500, 'p');
  int sent = 0;
  for (; sent < 40; ++sent) {
    now_ += 0.1;  // well inside the rate
    Send(master, SendCallMessage{2, 1000 + sent + 1, "SpawnEnemyOnNetwork", {MethodArg(padding)}});
  }
  EXPECT_LE(server_.bufferedBytes(), server_.caps().bufferedBytesPerPlayer);
  // The cap must also be nearly used: within 3000 bytes of it, about two calls' worth.
  EXPECT_GT(server_.bufferedBytes(), server_.caps().bufferedBytesPerPlayer - 2 * padding.size());
  EXPECT_GT(server_.peerLog().Count(master, PeerFault::BufferCapReached), 0u);
  // Joins after the cap was reached, so the calls it receives are the ones the room kept.
  const ConnectionId late = Greet("late");
  Send(late, JoinRandomMessage{});
  const auto kept = All<CallMessage>(late);
  EXPECT_LT(kept.size(), static_cast<std::size_t>(sent));
  // Takes each kept call as about 1540 bytes and compares whole thousands, so small differences in
  // the encoding mostly drop out.
  EXPECT_EQ(kept.size() * (padding.size() + 40) / 1000, server_.bufferedBytes() / 1000) << "what is kept is replayed";
  // The leaver's calls go with it.
  server_.OnDisconnected(master);
  // The late player is still in the room, so the bytes are gone because their sender left.
  EXPECT_EQ(server_.bufferedBytes(), 0u);
}

TEST_F(RoomServerLimits, NicknamesAndRoomNamesAreCleanedBeforeAnyoneSeesThem) {
  const ConnectionId master = Greet(" \x1b[31mA\tvery long name that covers the screen ");
  RoomSetup setup;
  // Far too long and ending in a line break. The guest below finds the room under 32 letters,
  // which is what remains.
  setup.name = std::string(300, 'r') + "\n";
  Send(master, CreateRoomMessage{setup});
  const ConnectionId guest = Greet(std::string(1000, 'g'));
  Send(guest, JoinRoomMessage{std::string(32, 'r')});
  const auto joined = All<JoinedMessage>(guest);
  ASSERT_EQ(joined.size(), 1u) << "the room is known by its cleaned name";
  ASSERT_EQ(joined[0].players.size(), 2u);
  // The blank in front, the escape byte and the tab are gone, and the rest is cut to 16
  // characters.
  EXPECT_EQ(joined[0].players[0].nickname, "[31mAvery long n");
  EXPECT_EQ(joined[0].players[1].nickname, std::string(kMaxPlayerNameChars, 'g'));
}

}  // namespace
}  // namespace tarvolo
