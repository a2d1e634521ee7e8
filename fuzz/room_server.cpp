// The room server's rooms driven by four connections that connect, send anything and leave:
// everything the server answers is a well-formed message to a connected client, and once
// every client has gone no room is left open.
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "server/room_server.h"

using namespace tarvolo;

namespace {

constexpr std::size_t kConnections = 4;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

// Each message's first byte picks the connection (low two bits) and what it does: its bit 2
// disconnects it (after which it may connect again), otherwise the rest is sent as a message.
// A connection the server turns out connects again with its next message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<bool, kConnections> connected{};
  double now = 0;  // each message comes a little later, so the rate limits are reached the same way every run
  RoomServer server(
      [&connected](ConnectionId connection, Channel, std::vector<std::uint8_t> bytes) {
        fuzz::Require(connection >= 1 && connection <= kConnections && connected[connection - 1],
                      "the server only answers connected clients");
        fuzz::Require(DecodeServerMessage(bytes).has_value(), "the server only sends well-formed messages");
      },
      [&connected](ConnectionId connection) {
        fuzz::Require(connection >= 1 && connection <= kConnections && connected[connection - 1],
                      "the server only turns out connected clients");
        connected[connection - 1] = false;
      },
      [&now] { return now; });
  for (std::span<const std::uint8_t> message : fuzz::SplitMessages({data, size})) {
    if (message.empty()) continue;
    const std::size_t index = message[0] & 3;
    const auto connection = static_cast<ConnectionId>(index + 1);
    if (message[0] & 4) {
      if (connected[index]) server.OnDisconnected(connection);
      connected[index] = false;
      continue;
    }
    if (!connected[index]) {
      connected[index] = true;
      server.OnConnected(connection);
    }
    now += 0.005;
    server.OnMessage(connection, message.subspan(1));
  }
  for (std::size_t index = 0; index < kConnections; ++index) {
    if (connected[index]) server.OnDisconnected(static_cast<ConnectionId>(index + 1));
    connected[index] = false;
  }
  fuzz::Require(server.roomCount() == 0, "no room stays open once every client has left");
  fuzz::Require(server.bufferedBytes() == 0, "no buffered call is kept once every client has left");
  return 0;
}
