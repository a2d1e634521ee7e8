// The room server's warnings about what its connections send: the first of each kind from a
// connection is logged, the rest only counted, and a connection that sent more than one gets
// one summary line when it goes. A peer that floods the server cannot flood its log.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

namespace tarvolo {

using ConnectionId = std::uint32_t;

/// What the server refuses or cuts from a connection.
enum class PeerFault : std::uint8_t {
  Malformed,         // not one well-formed message
  TooLarge,          // longer than a message may be
  BeforeHello,       // spoke before saying hello
  ForeignView,       // a call or stream on a view of another player
  BufferCapReached,  // the room or the player keeps no more buffered calls
  OverRateLimit,     // sent faster than a player may
  RefusedPost,       // a score post for another player, heard before, or out of reach
  kCount,
};

std::string_view PeerFaultName(PeerFault fault);

class PeerLog {
 public:
  /// Counts `fault` from `connection`; logs `detail` the first time the connection commits it.
  template <class... Args>
  void Warn(ConnectionId connection, PeerFault fault, fmt::format_string<Args...> detail, Args&&... args) {
    ++totals_[static_cast<std::size_t>(fault)];
    if (++counts_[{connection, fault}] == 1) {
      spdlog::warn("room server: connection {}: {} ({}); more of the kind are only counted", connection,
                   PeerFaultName(fault), fmt::format(detail, std::forward<Args>(args)...));
    }
  }
  /// How many of `fault` the connection committed.
  std::size_t Count(ConnectionId connection, PeerFault fault) const;
  /// How many of `fault` all connections committed, those gone included.
  std::size_t Total(PeerFault fault) const { return totals_[static_cast<std::size_t>(fault)]; }
  /// Logs one summary of a connection that committed more than one fault of a kind, and forgets it.
  void Forget(ConnectionId connection);

 private:
  std::map<std::pair<ConnectionId, PeerFault>, std::size_t> counts_;
  std::array<std::size_t, static_cast<std::size_t>(PeerFault::kCount)> totals_{};
};

}  // namespace tarvolo
