// The rooms of the room server, apart from any sockets: clients say hello with their game
// version and nickname, join a random room or create one, and the server relays remote calls
// and state streams between the members of a room. The ENet host and the tests drive it with
// connection events and messages; it answers through the sender it was given.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "server/board_keeper.h"
#include "server/peer_log.h"
#include "server/peer_rate_limiter.h"
#include "server/room_protocol.h"

namespace tarvolo {

/// What one connection may make the server take and hold. An honest duel sends messages of a
/// few dozen bytes and buffers a few kilobytes (one spawn per character and enemy). Buffered
/// calls over a cap are still relayed to those inside, only not kept for later joiners.
struct ServerCaps {
  std::size_t connections = 4095;  // on all transports together: as many as ENet can number
  std::size_t messageBytes = 2048;
  std::size_t bufferedBytesPerRoom = 64 * 1024;
  std::size_t bufferedBytesPerPlayer = 16 * 1024;
  RateLimits rate;
  /// Score posts a connection may make per minute (a game posts a few per level), and the
  /// players it may make at sign-in (a game signs in once).
  int postsPerMinute = 30;
  int signInsPerConnection = 1;
};

/// What the lobby shows of a room.
struct RoomListing {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool isOpen = true;
  PropertyMap properties;  // only the keys the creator chose for the lobby
};

class RoomServer {
 public:
  /// Delivers an encoded message to one connection.
  using Sender = std::function<void(ConnectionId, Channel, std::vector<std::uint8_t>)>;
  /// Closes a connection the server turns out, at once and without a report back.
  using Closer = std::function<void(ConnectionId)>;
  /// Seconds on a steady clock.
  using Clock = std::function<double()>;

  explicit RoomServer(Sender sender, Closer closer = {}, Clock clock = {}, ServerCaps caps = {});

  /// Serves the leaderboards from `boards` (nullptr: none; sign-ins and posts are refused).
  /// The keeper outlives this server.
  void ServeBoards(BoardKeeper* boards) { boards_ = boards; }

  void OnConnected(ConnectionId connection);
  /// The connection is gone: it leaves its room as if it had asked to.
  void OnDisconnected(ConnectionId connection);
  /// A message from a connection; a malformed one is logged and dropped.
  void OnMessage(ConnectionId connection, std::span<const std::uint8_t> bytes);

  /// The visible rooms of clients of that game version, oldest first.
  std::vector<RoomListing> Lobby(std::string_view gameVersion) const;
  std::size_t roomCount() const { return rooms_.size(); }
  /// Bytes of buffered calls kept in all rooms.
  std::size_t bufferedBytes() const;
  const ServerCaps& caps() const { return caps_; }
  const PeerLog& peerLog() const { return log_; }

 private:
  struct Client {
    bool greeted = false;
    std::string gameVersion;
    std::string nickname;
    std::string room;  // empty: in the lobby
    std::int32_t actor = 0;
    std::size_t bufferedBytes = 0;  // of this player's calls kept in its room
    int signIns = 0;
    double postWindowStart = 0;
    int postsInWindow = 0;
  };
  struct Member {
    ConnectionId connection = 0;
    std::int32_t actor = 0;
  };
  struct BufferedCall {
    std::int32_t senderActor = 0;
    std::vector<std::uint8_t> encoded;
  };
  struct Room {
    std::string gameVersion;
    RoomSetup setup;
    std::vector<Member> members;  // in the order they entered
    std::int32_t nextActor = 1;
    std::int32_t masterActor = 0;
    std::vector<BufferedCall> buffered;  // in the order they were sent
    std::size_t bufferedBytes = 0;
  };

  void Keep(ConnectionId connection, Room& room, std::int32_t senderActor, std::vector<std::uint8_t> encoded);
  /// A message on a view whose id lies in another player's range.
  static bool IsForeignView(std::int32_t viewId, std::int32_t actor);
  /// Turns the connection out: it leaves its room as if it had gone, and its transport closes.
  void Close(ConnectionId connection);

  void Handle(ConnectionId connection, Client& client, const ClientMessage& message);
  void Greet(ConnectionId connection, Client& client, const HelloMessage& hello);
  void JoinRandom(ConnectionId connection, Client& client);
  void Create(ConnectionId connection, Client& client, RoomSetup setup);
  void JoinNamed(ConnectionId connection, Client& client, const std::string& name);
  void Enter(ConnectionId connection, Client& client, Room& room);
  void Leave(ConnectionId connection, Client& client);
  void Relay(ConnectionId connection, Client& client, const SendCallMessage& call);
  void Relay(ConnectionId connection, Client& client, const SendStreamMessage& stream);

  void SignIn(ConnectionId connection, Client& client, const SignInMessage& signIn);
  void PostScore(ConnectionId connection, Client& client, const PostScoreMessage& post);
  void SendStandings(ConnectionId connection, const BoardRequestMessage& request);
  /// Counts a post against the connection's budget; false when it has none left this minute.
  bool SpendPost(Client& client);

  Room* RoomOf(const Client& client);
  std::string UniqueRoomName();
  void Send(ConnectionId connection, const ServerMessage& message, Channel channel = Channel::Reliable);
  /// Sends to every member of the room but one.
  void SendToOthers(const Room& room, ConnectionId except, const std::vector<std::uint8_t>& encoded, Channel channel);

  Sender send_;
  Closer close_;
  Clock clock_;
  ServerCaps caps_;
  PeerRateLimiter limiter_;
  PeerLog log_;
  BoardKeeper* boards_ = nullptr;
  std::unordered_map<ConnectionId, Client> clients_;
  std::unordered_map<std::string, Room> rooms_;
  std::vector<std::string> roomOrder_;  // room names, oldest first: random joins take the oldest
  std::uint64_t roomsCreated_ = 0;
};

}  // namespace tarvolo
