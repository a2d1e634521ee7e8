// The room messages' encoding is one to one: a map of room properties is accepted only as
// the writer puts it (keys in order, each once), so every accepted message encodes back to
// the bytes it came in.
#include "server/room_protocol.h"

#include <gtest/gtest.h>

#include "server/wire_format.h"

namespace tarvolo {
namespace {

constexpr std::int32_t kCreateRoomKind = 3;
constexpr std::int32_t kJoinedKind = 105;

// A room creation whose properties are written in the order given, as no writer of ours does.
std::vector<std::uint8_t> CreateRoomWithKeys(const std::vector<std::string>& keys) {
  WireWriter writer;
  writer.WriteInt(kCreateRoomKind);
  writer.WriteText("");
  writer.WriteBool(true);
  writer.WriteBool(true);
  writer.WriteInt(2);
  writer.WriteInt(static_cast<std::int32_t>(keys.size()));
  for (const std::string& key : keys) {
    writer.WriteText(key);
    writer.WriteValue(MethodArg(1));
  }
  writer.WriteInt(0);  // lobby keys
  return writer.Take();
}

std::vector<std::uint8_t> JoinedWithKeys(const std::vector<std::string>& keys) {
  WireWriter writer;
  writer.WriteInt(kJoinedKind);
  writer.WriteText("Room-1");
  writer.WriteInt(1);
  writer.WriteInt(1);
  writer.WriteInt(0);  // players
  writer.WriteInt(static_cast<std::int32_t>(keys.size()));
  for (const std::string& key : keys) {
    writer.WriteText(key);
    writer.WriteValue(MethodArg(std::string("x")));
  }
  return writer.Take();
}

TEST(RoomProtocol, PropertiesAreTakenOnlyInKeyOrderAndEachKeyOnce) {
  struct Case {
    std::vector<std::string> keys;
    bool accepted;
  };
  const Case cases[] = {
      {{}, true},
      {{"B", "M", "P"}, true},
      {{"M", "B"}, false},             // out of order
      {{"M", "M"}, false},             // twice
      {{"B", "m", "P"}, false},        // "P" sorts before "m"
      {{"P", "\xC3\xA9"}, true},       // bytes compare unsigned
      {{"\xC3\xA9", "P"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    const std::vector<std::uint8_t> create = CreateRoomWithKeys(c.keys);
    std::optional<ClientMessage> decoded = DecodeClientMessage(create);
    ASSERT_EQ(decoded.has_value(), c.accepted);
    if (decoded) {
      EXPECT_EQ(Encode(*decoded), create);
    }

    const std::vector<std::uint8_t> joined = JoinedWithKeys(c.keys);
    std::optional<ServerMessage> decodedJoined = DecodeServerMessage(joined);
    ASSERT_EQ(decodedJoined.has_value(), c.accepted);
    if (decodedJoined) {
      EXPECT_EQ(Encode(*decodedJoined), joined);
    }
  }
}

}  // namespace
}  // namespace tarvolo
