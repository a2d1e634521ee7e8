// How much one connection may send the room server: messages and bytes per second, each a
// bucket that refills at its rate up to a burst. A duel in a window sends about 45 small
// messages a second (two state streams at 20 Hz and the calls), a headless bot's duel at four
// times real time about 180; a connection that goes over either bucket is over the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace tarvolo {

using ConnectionId = std::uint32_t;

struct RateLimits {
  double messagesPerSecond = 300;
  double messageBurst = 600;
  double bytesPerSecond = 48 * 1024;
  double byteBurst = 96 * 1024;
};

class PeerRateLimiter {
 public:
  explicit PeerRateLimiter(RateLimits limits = {}) : limits_(limits) {}

  /// Counts a message of `bytes` from `connection` at `now` (seconds on any steady clock);
  /// false when it takes the connection over its limit.
  bool Admit(ConnectionId connection, std::size_t bytes, double now);
  void Forget(ConnectionId connection) { buckets_.erase(connection); }

 private:
  struct Buckets {
    double messages = 0;
    double bytes = 0;
    double filledAt = 0;
  };

  RateLimits limits_;
  std::unordered_map<ConnectionId, Buckets> buckets_;
};

}  // namespace tarvolo
