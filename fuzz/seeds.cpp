// Writes the message seeds of the fuzz targets: the messages of a duel as the game's clients
// and the room server send them, into <folder>/<target>/ for each target that reads messages.
//   fuzz_seeds <folder>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "server/room_protocol.h"
#include "server/wire_format.h"

using namespace tarvolo;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kArenaView = 7;        // the duel arena's scene view
constexpr int kRivalCharacter = 2001;  // the opponent's (actor 2) first objects
constexpr int kRivalEnemy = 2002;

// Both the server's JoinedMessage and the client's CreateRoomMessage carry this map, so the seeds
// of the two sides describe the same room.
const PropertyMap kDuelRoom = {{"M", MethodArg(3)}, {"P", MethodArg(2)}, {"B", MethodArg(std::string("5:2,15:2"))}};
const Vector3 kSpot(1.5f, 0, -4);
const Vector3 kFacing(0, 180, 0);

// The first argument is the id (2001) that the later calls and streams name as their target, so
// the two must stay equal. The facing goes out here as a plain Vector3.
std::vector<MethodArg> SpawnArgs() {
  return {kRivalCharacter, 1, 1, std::string("Rival"), std::string("avatar_2"), 7, 0, kSpot, kFacing};
}
// The same facing as in SpawnArgs, but turned into a Quaternion, so the seeds carry both kinds of
// value.
std::vector<MethodArg> PlayerPose() { return {kSpot, Quaternion::Euler(kFacing), 2.5f, 1.2f, 1, 1}; }
std::vector<MethodArg> EnemyPose() { return {Vector3(0, 0, 12), Quaternion(), 1.8f, 1, 2}; }

// The server's side of a duel as its creator (actor 1) receives it, after the welcome.
std::vector<ServerMessage> DuelFromTheServer(bool rivalLeaves) {
  // The order matters: the rival enters, then the spawn calls name objects 2001 and 2002, and only
  // then do streams and calls address them.
  std::vector<ServerMessage> messages = {
      PlayerEnteredMessage{{2, "Rival"}},
      CallMessage{2, kArenaView, "SpawnPlayerOnNetwork", SpawnArgs()},
      CallMessage{2, kArenaView, "SpawnEnemyOnNetwork", {kRivalEnemy, 3, 1, Vector3(0, -50, 0), Vector3::zero()}},
      StreamMessage{2, kRivalCharacter, PlayerPose()},
      StreamMessage{2, kRivalEnemy, EnemyPose()},
      CallMessage{2, kRivalCharacter, "RemoteGoToAttackPoint", {}},
      CallMessage{2, kRivalEnemy, "EnemyGunFireBulletOnNetwork", {Vector3(0, 1, 12), Vector3(0, 0, -1)}},
      CallMessage{2, kRivalCharacter, "GunFireBulletOnNetwork", {kSpot, Vector3(0, 0, 1)}},
      CallMessage{2, kRivalCharacter, "PlayerHitTarget", {}},
      CallMessage{2, kRivalEnemy, "EnemyDieOnNetwork", {}},
      CallMessage{2, kRivalCharacter, "RemoteStopToAttack", {}},
      CallMessage{2, kArenaView, "ShowGameLose", {}},
  };
  // Exactly one ending is added, so the two variants share their first 12 messages and differ only
  // in the thirteenth.
  if (rivalLeaves) messages.push_back(PlayerLeftMessage{{2, "Rival"}, 1});
  else messages.push_back(CallMessage{2, kRivalCharacter, "PlayerDieOnNetwork", {}});
  return messages;
}

// Five answers to a joining client, then the 13 messages of a duel: 18 in all, which main writes
// as seed-0 to seed-17.
std::vector<ServerMessage> EveryServerMessage() {
  std::vector<ServerMessage> messages = {
      WelcomeMessage{},
      RefusedMessage{"protocol 2 is not spoken here"},
      JoinRandomFailedMessage{32760, "No match found"},
      JoinFailedMessage{32765, "Game full"},
      JoinedMessage{"Duel-1", 2, 1, {{1, "Host"}, {2, "Player"}}, kDuelRoom},
  };
  // The leaving ending is taken because it brings a PlayerLeftMessage; the other would only add
  // one more CallMessage. The returned list lives until the loop ends, so its messages can be
  // moved out.
  for (ServerMessage& message : DuelFromTheServer(true)) messages.push_back(std::move(message));
  return messages;
}

std::vector<ClientMessage> EveryClientMessage() {
  return {
      HelloMessage{kRoomProtocolVersion, "0.1.0", "Player"},
      JoinRandomMessage{},
      CreateRoomMessage{{"", true, true, 2, kDuelRoom, {"M", "P"}}},
      JoinRoomMessage{"Duel-1"},
      SetRoomFlagsMessage{false, true},
      SendCallMessage{2, kArenaView, "SpawnPlayerOnNetwork", SpawnArgs()},
      SendCallMessage{1, kRivalCharacter, "GunFireBulletOnNetwork", {kSpot, Vector3(0, 0, 1)}},
      SendStreamMessage{kRivalCharacter, PlayerPose()},
      LeaveRoomMessage{},
  };
}

// A folder that already exists is no error, so many seeds can share one, and a second run
// overwrites files of the same name.
void WriteSeed(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(folder);
  fuzz::WriteBytes(folder / name, bytes);
}

/// The room server's input: a message's first byte is its connection (bit 2: it leaves).
Bytes FromConnection(int connection, const ClientMessage& message) {
  // The connection must be 0 to 3: a 4 would set bit 2, and the target would read the message as a
  // disconnect and ignore the rest. Here 2 stands for index 2, which the target passes on as
  // ConnectionId 3.
  Bytes bytes{static_cast<std::uint8_t>(connection)};
  Bytes encoded = Encode(message);
  bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  return bytes;
}

// Each connection says hello before anything else, and the host creates its room before the rival
// asks for a random one. Connection 2 never leaves in the script, so if it is still connected, the
// target's closing loop disconnects it.
Bytes TwoPlayersMeetAndPart() {
  const std::vector<std::pair<int, ClientMessage>> script = {
      {0, HelloMessage{kRoomProtocolVersion, "0.1.0", "Host"}},
      {0, JoinRandomMessage{}},
      {0, CreateRoomMessage{{"", true, true, 2, kDuelRoom, {"M", "P"}}}},
      {1, HelloMessage{kRoomProtocolVersion, "0.1.0", "Rival"}},
      {1, JoinRandomMessage{}},
      {1, SendCallMessage{2, kArenaView, "SpawnPlayerOnNetwork", SpawnArgs()}},
      {0, SetRoomFlagsMessage{false, true}},
      {0, SendStreamMessage{1001, PlayerPose()}},
      {2, HelloMessage{kRoomProtocolVersion, "0.1.0", "Late"}},
      {2, JoinRoomMessage{"Room-1"}},
      {1, LeaveRoomMessage{}},
  };
  Bytes input;
  for (const auto& [connection, message] : script) fuzz::AppendMessage(input, FromConnection(connection, message));
  // 4 is binary 100: the low two bits pick connection 0 and bit 2 drops it. With its length in
  // front, the piece is the bytes 01 00 04.
  fuzz::AppendMessage(input, Bytes{4});  // the host's connection drops
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  int index = 0;
  // Each file is one bare encoded message without a length prefix, because this target decodes its
  // whole input as a single message. The numbers follow the list order, so a message added in the
  // middle renames the seeds after it.
  for (const ServerMessage& message : EveryServerMessage()) {
    WriteSeed(root / "server_messages", "seed-" + std::to_string(index++), Encode(message));
  }
  index = 0;
  for (const ClientMessage& message : EveryClientMessage()) {
    WriteSeed(root / "client_messages", "seed-" + std::to_string(index++), Encode(message));
  }
  WriteSeed(root / "room_server", "seed-meet-and-part", TwoPlayersMeetAndPart());
  // Here a whole duel is one input, so each message gets a length prefix and can be split off
  // again.
  for (bool rivalLeaves : {false, true}) {
    Bytes input;
    for (const ServerMessage& message : DuelFromTheServer(rivalLeaves)) fuzz::AppendMessage(input, Encode(message));
    WriteSeed(root / "duel_client", rivalLeaves ? "seed-rival-leaves" : "seed-rival-dies", input);
  }
  index = 0;
  // Each set of values is written twice: once through WriteList, once as a plain run of WriteValue
  // calls. The index moves on only after the second file, so seed-list-0 and seed-values-0 hold
  // the same values.
  for (const std::vector<MethodArg>& values : {SpawnArgs(), PlayerPose(), EnemyPose()}) {
    WireWriter writer;
    writer.WriteList(values);
    WriteSeed(root / "wire_values", "seed-list-" + std::to_string(index), writer.bytes());
    WireWriter fields;
    for (const MethodArg& value : values) fields.WriteValue(value);
    WriteSeed(root / "wire_values", "seed-values-" + std::to_string(index++), fields.bytes());
  }
  return 0;
}
