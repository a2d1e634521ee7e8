/*
 * Turns room messages into bytes and back. Encoding writes the message's kind, which is its index
 * in the variant plus a base, and then passes each field to the Put overload for its type.
 * Decoding reads the kind, finds the alternative with that index and fills its fields through the
 * matching Get. Both directions walk the same tie of fields, so a field is written and read at the
 * same place. One failed read discards the whole message.
 */
#include "server/room_protocol.h"

#include <tuple>

#include "server/wire_format.h"

namespace tarvolo {

namespace {

// The fields of each message in wire order, for reading and for writing.
#define TARVOLO_WIRE_FIELDS(Type, ...)                                  \
  [[maybe_unused]] auto Fields(Type& m) { return std::tie(__VA_ARGS__); } \
  [[maybe_unused]] auto Fields(const Type& m) { return std::tie(__VA_ARGS__); }

// The order in these lists is the order on the wire: moving, adding or dropping a field changes
// the bytes, so both ends must change together. A struct member left out here is not sent and
// keeps its default on arrival.
TARVOLO_WIRE_FIELDS(PlayerEntry, m.actorNumber, m.nickname)
TARVOLO_WIRE_FIELDS(RoomSetup, m.name, m.isVisible, m.isOpen, m.maxPlayers, m.properties, m.lobbyKeys)
TARVOLO_WIRE_FIELDS(HelloMessage, m.protocolVersion, m.gameVersion, m.nickname)
TARVOLO_WIRE_FIELDS(CreateRoomMessage, m.setup)
TARVOLO_WIRE_FIELDS(JoinRoomMessage, m.name)
TARVOLO_WIRE_FIELDS(SetRoomFlagsMessage, m.isVisible, m.isOpen)
TARVOLO_WIRE_FIELDS(SendCallMessage, m.target, m.viewId, m.method, m.args)
TARVOLO_WIRE_FIELDS(SendStreamMessage, m.viewId, m.values)
TARVOLO_WIRE_FIELDS(RefusedMessage, m.reason)
TARVOLO_WIRE_FIELDS(JoinRandomFailedMessage, m.code, m.message)
TARVOLO_WIRE_FIELDS(JoinFailedMessage, m.code, m.message)
TARVOLO_WIRE_FIELDS(JoinedMessage, m.roomName, m.actorNumber, m.masterActor, m.players, m.properties)
TARVOLO_WIRE_FIELDS(PlayerEnteredMessage, m.player)
TARVOLO_WIRE_FIELDS(PlayerLeftMessage, m.player, m.masterActor)
TARVOLO_WIRE_FIELDS(CallMessage, m.senderActor, m.viewId, m.method, m.args)
TARVOLO_WIRE_FIELDS(StreamMessage, m.senderActor, m.viewId, m.values)
TARVOLO_WIRE_FIELDS(SignInMessage, m.nickname)
TARVOLO_WIRE_FIELDS(PostScoreMessage, m.playerId, m.board, m.score, m.counter, m.proof)
TARVOLO_WIRE_FIELDS(BoardRequestMessage, m.board, m.playerId)
TARVOLO_WIRE_FIELDS(SignedInMessage, m.playerId, m.secret)
TARVOLO_WIRE_FIELDS(ScorePostedMessage, m.board, m.counter, m.accepted, m.reason)
TARVOLO_WIRE_FIELDS(BoardEntry, m.rank, m.playerId, m.name, m.score)
TARVOLO_WIRE_FIELDS(BoardMessage, m.board, m.top, m.playerRank, m.around)
#undef TARVOLO_WIRE_FIELDS

// Messages without fields.
std::tuple<> Fields(const JoinRandomMessage&) { return {}; }
std::tuple<> Fields(const LeaveRoomMessage&) { return {}; }
std::tuple<> Fields(const WelcomeMessage&) { return {}; }

// Kinds on the wire: client messages count from 1, server messages from 101, in the order of
// their variants.
constexpr std::int32_t kFirstServerKind = 101;

// Sequences other than value lists; declared first so the field-wise templates find them.
void Put(WireWriter& writer, const std::vector<std::string>& texts);
void Put(WireWriter& writer, const std::vector<PlayerEntry>& players);
void Put(WireWriter& writer, const PropertyMap& properties);
void Put(WireWriter& writer, const std::vector<BoardEntry>& entries);
bool Get(WireReader& reader, std::vector<BoardEntry>& entries);
bool Get(WireReader& reader, std::vector<std::string>& texts);
bool Get(WireReader& reader, std::vector<PlayerEntry>& players);
bool Get(WireReader& reader, PropertyMap& properties);

// The recursion of the field-wise Put below ends in these overloads.
void Put(WireWriter& writer, std::int32_t value) { writer.WriteInt(value); }
void Put(WireWriter& writer, bool value) { writer.WriteBool(value); }
void Put(WireWriter& writer, const std::string& value) { writer.WriteText(value); }
void Put(WireWriter& writer, const std::vector<MethodArg>& values) { writer.WriteList(values); }

template <class T>
  requires requires(const T& value) { Fields(value); }
// Taken only by types that have a Fields overload. The comma fold runs left to right, so fields go
// out in tie order, and a nested struct such as the PlayerEntry of PlayerEnteredMessage comes back
// here for its own fields. A message without fields writes nothing beyond its kind.
void Put(WireWriter& writer, const T& value) {
  std::apply([&writer](const auto&... field) { (Put(writer, field), ...); }, Fields(value));
}

// A count, then the items; cut at the list limit.
template <class Item>
void PutSequence(WireWriter& writer, const auto& items, auto&& putItem, std::size_t limit = kMaxWireListLength) {
  // The count must equal the number of items that follow, so both are cut alike: a board top of
  // 130 entries goes out as the count 100 and the first 100 entries.
  std::size_t count = std::min<std::size_t>(items.size(), limit);
  writer.WriteInt(static_cast<std::int32_t>(count));
  std::size_t written = 0;
  for (const Item& item : items) {
    if (written++ == count) break;
    putItem(item);
  }
}
void Put(WireWriter& writer, const std::vector<std::string>& texts) {
  PutSequence<std::string>(writer, texts, [&writer](const std::string& text) { writer.WriteText(text); });
}
void Put(WireWriter& writer, const std::vector<PlayerEntry>& players) {
  PutSequence<PlayerEntry>(writer, players, [&writer](const PlayerEntry& player) { Put(writer, player); });
}
void Put(WireWriter& writer, const PropertyMap& properties) {
  // The map iterates in ascending key order with each key once, which is the order the reading
  // side demands.
  PutSequence<PropertyMap::value_type>(writer, properties, [&writer](const PropertyMap::value_type& entry) {
    writer.WriteText(entry.first);
    writer.WriteValue(entry.second);
  });
}
// A board's top is longer than the general list limit, but bounded all the same.
void Put(WireWriter& writer, const std::vector<BoardEntry>& entries) {
  PutSequence<BoardEntry>(writer, entries, [&writer](const BoardEntry& entry) { Put(writer, entry); }, kBoardTopCount);
}

bool Get(WireReader& reader, std::int32_t& value) { return reader.ReadInt(value); }
bool Get(WireReader& reader, bool& value) { return reader.ReadBool(value); }
bool Get(WireReader& reader, std::string& value) { return reader.ReadText(value); }
bool Get(WireReader& reader, std::vector<MethodArg>& values) { return reader.ReadList(values); }

template <class T>
  requires requires(T& value) { Fields(value); }
// The && fold stops at the first field that fails. Fields read before it stay filled in, so a
// caller must discard the value when this returns false.
bool Get(WireReader& reader, T& value) {
  return std::apply([&reader](auto&... field) { return (Get(reader, field) && ...); }, Fields(value));
}

// Checked before a caller sizes anything with it: a negative count would become a huge size when
// converted, and an oversized one would allocate items the message may not hold.
bool GetCount(WireReader& reader, std::int32_t& count) {
  return reader.ReadInt(count) && count >= 0 && count <= static_cast<std::int32_t>(kMaxWireListLength);
}
bool Get(WireReader& reader, std::vector<std::string>& texts) {
  std::int32_t count = 0;
  if (!GetCount(reader, count)) return false;
  texts.assign(count, {});
  for (std::string& text : texts) {
    if (!reader.ReadText(text)) return false;
  }
  return true;
}
bool Get(WireReader& reader, std::vector<PlayerEntry>& players) {
  std::int32_t count = 0;
  if (!GetCount(reader, count)) return false;
  players.assign(count, {});
  for (PlayerEntry& player : players) {
    if (!Get(reader, player)) return false;
  }
  return true;
}
bool Get(WireReader& reader, std::vector<BoardEntry>& entries) {
  std::int32_t count = 0;
  // Uses its own bound in place of GetCount, to match the limit of the writing overload: a count
  // of 100 is read, while 101 or -1 fails the message.
  if (!reader.ReadInt(count) || count < 0 || count > kBoardTopCount) return false;
  entries.assign(count, {});
  for (BoardEntry& entry : entries) {
    if (!Get(reader, entry)) return false;
  }
  return true;
}
bool Get(WireReader& reader, PropertyMap& properties) {
  std::int32_t count = 0;
  if (!GetCount(reader, count)) return false;
  properties.clear();
  for (std::int32_t index = 0; index < count; ++index) {
    std::string key;
    MethodArg value;
    if (!reader.ReadText(key) || !reader.ReadValue(value)) return false;
    // Writers put the keys in order, each once; any other order is no message of ours, and
    // taking it would give one meaning to different bytes.
    if (!properties.empty() && key <= properties.rbegin()->first) return false;
    // The check above makes this key the greatest so far, so the end is its right place and the
    // hint saves a search. Keys a, b pass; b, a and a, a both fail.
    properties.emplace_hint(properties.end(), std::move(key), std::move(value));
  }
  return true;
}

template <class Variant>
std::vector<std::uint8_t> EncodeVariant(const Variant& message, std::int32_t firstKind) {
  WireWriter writer;
  // The position in the variant fixes the number: HelloMessage is alternative 0 and goes out as 1,
  // WelcomeMessage as 101, RefusedMessage as 102. Inserting or moving an alternative renumbers
  // those behind it.
  writer.WriteInt(firstKind + static_cast<std::int32_t>(message.index()));
  std::visit([&writer](const auto& held) { Put(writer, held); }, message);
  return writer.Take();
}

// Turns the runtime kind into a type by comparing it with index 0, 1, 2 and so on. Client kind 3
// is index 2 and stops at CreateRoomMessage. Past the last alternative the result is false, which
// is how an unknown kind is refused.
template <class Variant, std::size_t Index = 0>
bool DecodeAlternative(WireReader& reader, std::size_t kind, Variant& out) {
  if constexpr (Index < std::variant_size_v<Variant>) {
    if (kind != Index) return DecodeAlternative<Variant, Index + 1>(reader, kind, out);
    std::variant_alternative_t<Index, Variant> message;
    if (!Get(reader, message)) return false;
    // The caller's variant changes only once every field has been read.
    out = std::move(message);
    return true;
  } else {
    return false;
  }
}

template <class Variant>
std::optional<Variant> DecodeVariant(std::span<const std::uint8_t> bytes, std::int32_t firstKind) {
  WireReader reader(bytes);
  std::int32_t kind = 0;
  // Comparing first keeps the subtraction below from going negative, which the cast would turn
  // into a huge index. Client kind 5 given to the server decoder, whose base is 101, ends here.
  if (!reader.ReadInt(kind) || kind < firstKind) return std::nullopt;
  Variant message;
  if (!DecodeAlternative(reader, static_cast<std::size_t>(kind - firstKind), message)) return std::nullopt;
  if (!reader.atEnd()) return std::nullopt;  // trailing bytes: not the message we think
  return message;
}

}  // namespace

// The variant type picks the base, so a message has to be wrapped in ClientMessage or
// ServerMessage before it is encoded.
std::vector<std::uint8_t> Encode(const ClientMessage& message) { return EncodeVariant(message, 1); }
std::vector<std::uint8_t> Encode(const ServerMessage& message) { return EncodeVariant(message, kFirstServerKind); }

std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes) {
  return DecodeVariant<ClientMessage>(bytes, 1);
}
std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes) {
  return DecodeVariant<ServerMessage>(bytes, kFirstServerKind);
}

}  // namespace tarvolo
