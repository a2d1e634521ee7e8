/*
 * Drives a RoomServer in memory, without sockets or threads. A test encodes client messages and
 * hands them to the server under made-up connection numbers, and the server's send callback
 * decodes each reply into a mailbox for its connection. Replies are already there when the call
 * returns, so tests read a mailbox right after sending. Mailboxes are queues, so a test has to
 * take messages in the order the server sent them before it can claim that a mailbox is empty.
 */
#include "server/room_server.h"

#include <gtest/gtest.h>

namespace tarvolo {
namespace {

// The defaults describe a visible, open, unnamed room, so a test overrides just the property it is
// about.
RoomSetup RoomWith(int maxPlayers, bool isVisible = true, bool isOpen = true, std::string name = {}) {
  RoomSetup setup;
  setup.maxPlayers = maxPlayers;
  setup.isVisible = isVisible;
  setup.isOpen = isOpen;
  setup.name = std::move(name);
  return setup;
}

// A room server whose connections are mailboxes of decoded messages.
class RoomServerTest : public ::testing::Test {
 protected:
  // Returns a connection that is past the hello, with its welcome already taken, so the mailbox
  // starts empty for the caller. The check is an EXPECT because gtest's fatal ASSERT macros need a
  // function that returns void.
  ConnectionId Greet(const std::string& gameVersion, const std::string& nickname) {
    ConnectionId connection = nextConnection_++;
    server_.OnConnected(connection);
    Send(connection, HelloMessage{kRoomProtocolVersion, gameVersion, nickname});
    EXPECT_TRUE(Take<WelcomeMessage>(connection));
    return connection;
  }
  void Send(ConnectionId connection, const ClientMessage& message) { server_.OnMessage(connection, Encode(message)); }
  /// The oldest unread message of that connection, when it is a T.
  template <class T>
  std::optional<T> Take(ConnectionId connection) {
    // The message is removed before its type is checked. A Take of the wrong type therefore loses
    // that message and returns nothing, just as an empty mailbox does.
    auto& box = mailboxes_[connection];
    if (box.empty()) return std::nullopt;
    ServerMessage message = box.front();
    box.erase(box.begin());
    if (!std::holds_alternative<T>(message)) return std::nullopt;
    return std::get<T>(message);
  }
  bool Empty(ConnectionId connection) { return mailboxes_[connection].empty(); }
  // Takes the creator's own JoinedMessage, so the next thing in that mailbox is caused by somebody
  // else, such as a PlayerEnteredMessage.
  ConnectionId CreateRoom(const std::string& gameVersion, RoomSetup setup = {}) {
    ConnectionId creator = Greet(gameVersion, "creator");
    Send(creator, CreateRoomMessage{std::move(setup)});
    EXPECT_TRUE(Take<JoinedMessage>(creator));
    return creator;
  }
  // In these tests target 2 marks a call that is kept for later joiners, while target 1 reaches
  // just the others who are in the room at that moment.
  void Call(ConnectionId from, int target, std::string method, int argument) {
    Send(from, SendCallMessage{target, 1, std::move(method), {MethodArg(argument)}});
  }

  // Declared before the server because the server's callback writes here: members are destroyed in
  // reverse order, so the mailboxes outlive the server.
  std::map<ConnectionId, std::vector<ServerMessage>> mailboxes_;
  RoomServer server_{[this](ConnectionId connection, Channel, std::vector<std::uint8_t> bytes) {
    std::optional<ServerMessage> message = DecodeServerMessage(bytes);
    // A failed ASSERT returns from this lambda alone. The undecodable message is not stored, and
    // the test runs on with a recorded failure.
    ASSERT_TRUE(message) << "the server sent something it cannot read back";
    mailboxes_[connection].push_back(*message);
  }};
  ConnectionId nextConnection_ = 1;
};

TEST_F(RoomServerTest, RandomJoinsMeetOnlyClientsOfTheSameGameVersion) {
  ConnectionId creator = CreateRoom("1");
  // The room has a free place and is open, so the version is the one thing that can keep this
  // client out.
  ConnectionId otherVersion = Greet("2", "other");
  Send(otherVersion, JoinRandomMessage{});
  auto failed = Take<JoinRandomFailedMessage>(otherVersion);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->code, join_error::kNoMatchFound);

  ConnectionId sameVersion = Greet("1", "guest");
  Send(sameVersion, JoinRandomMessage{});
  auto joined = Take<JoinedMessage>(sameVersion);
  ASSERT_TRUE(joined);
  // Actor numbers follow the order of joining: the creator is 1 and also the master, the guest is
  // 2.
  EXPECT_EQ(joined->actorNumber, 2);
  EXPECT_EQ(joined->masterActor, 1);
  EXPECT_EQ(Take<PlayerEnteredMessage>(creator)->player.nickname, "guest");
}

TEST_F(RoomServerTest, RandomJoinsSkipFullHiddenAndClosedRooms) {
  // The creator takes up a place, so a limit of 1 makes this room full from the start. The next
  // two rooms have a place left and fail on one flag each.
  CreateRoom("1", RoomWith(1));
  CreateRoom("1", RoomWith(2, false));
  CreateRoom("1", RoomWith(2, true, false));
  ConnectionId hiddenLater = CreateRoom("1");
  // This room was joinable when it was created. Changing its flags afterwards must count for
  // matchmaking too, or the late client would get in here.
  Send(hiddenLater, SetRoomFlagsMessage{false, true});
  ConnectionId late = Greet("1", "late");
  Send(late, JoinRandomMessage{});
  EXPECT_TRUE(Take<JoinRandomFailedMessage>(late));
}

TEST_F(RoomServerTest, TheLobbyListsOnlyThePublishedPropertiesOfVisibleRooms) {
  RoomSetup published = RoomWith(2);
  published.properties = {{"M", MethodArg(3)}, {"B", MethodArg(std::string("7:2"))}};
  // Both properties belong to the room, but just the keys named here are shown in the lobby, so
  // "M" is listed and "B" is held back.
  published.lobbyKeys = {"M"};
  CreateRoom("1", published);
  CreateRoom("1", RoomWith(2, false));
  std::vector<RoomListing> lobby = server_.Lobby("1");
  ASSERT_EQ(lobby.size(), 1u);
  EXPECT_EQ(lobby[0].properties, (PropertyMap{{"M", MethodArg(3)}}));
  EXPECT_TRUE(server_.Lobby("2").empty());
}

TEST_F(RoomServerTest, CreatedRoomsGetUniqueNamesAndATakenNameIsRefused) {
  ConnectionId first = Greet("1", "a");
  ConnectionId second = Greet("1", "b");
  Send(first, CreateRoomMessage{});
  Send(second, CreateRoomMessage{});
  // Neither request gives a name, so the server has to make up two different ones.
  EXPECT_NE(Take<JoinedMessage>(first)->roomName, Take<JoinedMessage>(second)->roomName);

  ConnectionId third = Greet("1", "c");
  Send(third, CreateRoomMessage{RoomWith(2, true, true, "duel")});
  ConnectionId fourth = Greet("1", "d");
  Send(fourth, CreateRoomMessage{RoomWith(2, true, true, "duel")});
  EXPECT_EQ(Take<JoinFailedMessage>(fourth)->code, join_error::kNameTaken);
}

TEST_F(RoomServerTest, WhenTheMasterLeavesThePlayerWhoStaysBecomesMaster) {
  ConnectionId master = CreateRoom("1");
  ConnectionId guest = Greet("1", "guest");
  Send(guest, JoinRandomMessage{});
  ASSERT_TRUE(Take<JoinedMessage>(guest));
  // The departure is reported straight to the server, as a host would on a lost connection, with
  // no message from the client.
  server_.OnDisconnected(master);
  auto left = Take<PlayerLeftMessage>(guest);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->player.actorNumber, 1);
  // The guest keeps actor number 2 when it takes over; numbers are not shifted down to fill the
  // gap.
  EXPECT_EQ(left->masterActor, 2);
}

TEST_F(RoomServerTest, BufferedCallsReachLaterJoinersOnceInOrderAndOthersOnlyThoseInside) {
  ConnectionId master = CreateRoom("1");
  // Nobody else is in the room during these three calls, so whatever the guest receives later
  // comes from the buffer.
  Call(master, 2, "SpawnPlayerOnNetwork", 1);
  Call(master, 1, "NotKept", 2);
  Call(master, 2, "SpawnEnemyOnNetwork", 3);
  ConnectionId guest = Greet("1", "guest");
  Send(guest, JoinRandomMessage{});
  ASSERT_TRUE(Take<JoinedMessage>(guest));
  EXPECT_EQ(Take<CallMessage>(guest)->method, "SpawnPlayerOnNetwork");
  EXPECT_EQ(Take<CallMessage>(guest)->method, "SpawnEnemyOnNetwork");
  // Proves that "NotKept" was dropped and that neither buffered call was delivered twice.
  EXPECT_TRUE(Empty(guest));
  EXPECT_TRUE(Take<PlayerEnteredMessage>(master));
  EXPECT_TRUE(Empty(master)) << "calls to others never come back to the sender";
}

TEST_F(RoomServerTest, ALeaversBufferedCallsAreNotReplayedToLaterJoiners) {
  ConnectionId master = CreateRoom("1", RoomWith(3));
  ConnectionId guest = Greet("1", "guest");
  Send(guest, JoinRandomMessage{});
  Call(guest, 2, "FromGuest", 1);
  Call(master, 2, "FromMaster", 2);
  // The guest's call was buffered before the master's. Leaving must remove the first and keep the
  // second, so the late joiner's first call is "FromMaster".
  server_.OnDisconnected(guest);
  ConnectionId late = Greet("1", "late");
  Send(late, JoinRandomMessage{});
  ASSERT_TRUE(Take<JoinedMessage>(late));
  EXPECT_EQ(Take<CallMessage>(late)->method, "FromMaster");
  EXPECT_TRUE(Empty(late));
}

TEST_F(RoomServerTest, StreamsAreRelayedToTheOthersWithTheirSender) {
  ConnectionId master = CreateRoom("1");
  ConnectionId guest = Greet("1", "guest");
  Send(guest, JoinRandomMessage{});
  ASSERT_TRUE(Take<JoinedMessage>(guest));
  Send(master, SendStreamMessage{1001, {MethodArg(Vector3(1, 2, 3))}});
  auto stream = Take<StreamMessage>(guest);
  ASSERT_TRUE(stream);
  // The message sent carries no actor number; the server adds the sender's from the connection it
  // came in on.
  EXPECT_EQ(stream->senderActor, 1);
  EXPECT_EQ(stream->values, std::vector<MethodArg>{MethodArg(Vector3(1, 2, 3))});
}

TEST_F(RoomServerTest, StrangersAndBrokenMessagesAreTurnedAway) {
  // Uses the server directly, since Greet would complete the hello that this test must leave out.
  server_.OnConnected(50);
  Send(50, JoinRandomMessage{});
  EXPECT_TRUE(Empty(50)) << "nothing is answered before hello";
  Send(50, HelloMessage{kRoomProtocolVersion + 1, "1", "future"});
  EXPECT_TRUE(Take<RefusedMessage>(50));
  std::vector<std::uint8_t> broken = Encode(ClientMessage{HelloMessage{kRoomProtocolVersion, "1", "x"}});
  // The version is right this time, so the missing last byte is what makes this hello unreadable.
  broken.pop_back();
  server_.OnMessage(50, broken);
  EXPECT_TRUE(Empty(50));
}

}  // namespace
}  // namespace tarvolo
