// The messages between a game client and the room server, each encoded with the wire format
// as its kind (an int) and then its fields in the order they are declared here. Both ends
// encode and decode through these functions, so they cannot disagree.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/method_table.h"

namespace tarvolo {

/// Raised when the messages change; a server refuses clients of another protocol.
inline constexpr std::int32_t kRoomProtocolVersion = 1;

/// View ids of a player's objects are actorNumber * kViewIdsPerActor + 1, + 2, ...; ids below
/// kViewIdsPerActor belong to the scene and are the same on every device. The server drops a
/// call or stream that a player sends on a view in another player's range.
inline constexpr int kViewIdsPerActor = 1000;

/// Room events and calls travel reliably and in order; stream updates are sent unreliably and
/// sequenced, as a late update is worth nothing once a newer one has arrived.
enum class Channel : std::uint8_t { Reliable = 0, Stream = 1 };

using PropertyMap = std::map<std::string, MethodArg, std::less<>>;

struct PlayerEntry {
  std::int32_t actorNumber = 0;
  std::string nickname;
};

struct RoomSetup {
  std::string name;  // empty: the server picks a unique one
  bool isVisible = true;
  bool isOpen = true;
  std::int32_t maxPlayers = 2;  // 0: no limit
  PropertyMap properties;
  std::vector<std::string> lobbyKeys;
};

// --- client to server --------------------------------------------------------------------
struct HelloMessage {
  std::int32_t protocolVersion = kRoomProtocolVersion;
  std::string gameVersion;
  std::string nickname;
};
struct JoinRandomMessage {};
struct CreateRoomMessage {
  RoomSetup setup;
};
struct JoinRoomMessage {
  std::string name;
};
struct LeaveRoomMessage {};
struct SetRoomFlagsMessage {
  bool isVisible = true;
  bool isOpen = true;
};
struct SendCallMessage {
  std::int32_t target = 0;  // CallTarget: 1 Others, 2 Others buffered (All is sent as Others)
  std::int32_t viewId = 0;
  std::string method;
  std::vector<MethodArg> args;
};
struct SendStreamMessage {
  std::int32_t viewId = 0;
  std::vector<MethodArg> values;
};
/// Asks the server for a new player on its leaderboards; answered with SignedInMessage.
struct SignInMessage {
  std::string nickname;
};
/// A score for one of the boards, proved by the player's secret (ScoreProof) over all the
/// other fields. `counter` grows with every post of the player, so a post heard again is refused.
struct PostScoreMessage {
  std::int32_t playerId = 0;
  std::int32_t board = 0;
  std::int32_t score = 0;
  std::int32_t counter = 0;
  std::string proof;
};
/// Asks for a board's top and the standing of a player (0: none) on it.
struct BoardRequestMessage {
  std::int32_t board = 0;
  std::int32_t playerId = 0;
};
using ClientMessage = std::variant<HelloMessage, JoinRandomMessage, CreateRoomMessage, JoinRoomMessage,
                                   LeaveRoomMessage, SetRoomFlagsMessage, SendCallMessage, SendStreamMessage,
                                   SignInMessage, PostScoreMessage, BoardRequestMessage>;

// --- server to client --------------------------------------------------------------------
struct WelcomeMessage {};
struct RefusedMessage {
  std::string reason;
};
struct JoinRandomFailedMessage {
  std::int32_t code = 0;
  std::string message;
};
struct JoinFailedMessage {
  std::int32_t code = 0;
  std::string message;
};
struct JoinedMessage {
  std::string roomName;
  std::int32_t actorNumber = 0;
  std::int32_t masterActor = 0;
  std::vector<PlayerEntry> players;  // everyone inside, the joiner included
  PropertyMap properties;
};
struct PlayerEnteredMessage {
  PlayerEntry player;
};
struct PlayerLeftMessage {
  PlayerEntry player;
  std::int32_t masterActor = 0;  // the master after the leave
};
struct CallMessage {
  std::int32_t senderActor = 0;
  std::int32_t viewId = 0;
  std::string method;
  std::vector<MethodArg> args;
};
struct StreamMessage {
  std::int32_t senderActor = 0;
  std::int32_t viewId = 0;
  std::vector<MethodArg> values;
};
/// The player the server made at sign-in; the secret proves the player's posts.
struct SignedInMessage {
  std::int32_t playerId = 0;
  std::string secret;
};
/// The server's verdict on one post (the post's counter names it); `reason` says why it was refused.
struct ScorePostedMessage {
  std::int32_t board = 0;
  std::int32_t counter = 0;
  bool accepted = false;
  std::string reason;
};
struct BoardEntry {
  std::int32_t rank = 0;  // 1 for the best
  std::int32_t playerId = 0;
  std::string name;
  std::int32_t score = 0;
};
/// A board's top (at most kBoardTopCount) and the players around the asking one
/// (`playerRank` 0: the player has no entry on it).
struct BoardMessage {
  std::int32_t board = 0;
  std::vector<BoardEntry> top;
  std::int32_t playerRank = 0;
  std::vector<BoardEntry> around;
};
using ServerMessage = std::variant<WelcomeMessage, RefusedMessage, JoinRandomFailedMessage, JoinFailedMessage,
                                   JoinedMessage, PlayerEnteredMessage, PlayerLeftMessage, CallMessage, StreamMessage,
                                   SignedInMessage, ScorePostedMessage, BoardMessage>;

/// The server's leaderboards, by their number on the wire.
enum class BoardKind : std::int32_t { BestScore = 0, TopLevel = 1, TopDuel = 2 };
inline constexpr std::int32_t kBoardKinds = 3;
/// Entries of a board's top, and of the players shown on each side of the asking one.
inline constexpr std::int32_t kBoardTopCount = 100;
inline constexpr std::int32_t kBoardNeighbours = 2;

/// Failure codes of joins, as the server reports them.
namespace join_error {
inline constexpr std::int32_t kNoMatchFound = 32760;
inline constexpr std::int32_t kGameFull = 32765;
inline constexpr std::int32_t kGameClosed = 32764;
inline constexpr std::int32_t kGameDoesNotExist = 32758;
inline constexpr std::int32_t kNameTaken = 32766;
inline constexpr std::int32_t kNotAllowed = 32762;
}  // namespace join_error

std::vector<std::uint8_t> Encode(const ClientMessage& message);
std::vector<std::uint8_t> Encode(const ServerMessage& message);
/// The message, or nothing when the bytes are not exactly one well-formed message.
std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes);
std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes);

}  // namespace tarvolo
