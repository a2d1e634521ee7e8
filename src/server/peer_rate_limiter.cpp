/*
 * Gives each connection one allowance of messages and one of bytes, both full at first and
 * refilled by elapsed time up to their burst.
 */
#include "server/peer_rate_limiter.h"

#include <algorithm>

namespace tarvolo {

bool PeerRateLimiter::Admit(ConnectionId connection, std::size_t bytes, double now) {
  auto [found, added] = buckets_.try_emplace(connection, Buckets{limits_.messageBurst, limits_.byteBurst, now});
  Buckets& buckets = found->second;
  const double elapsed = std::max(0.0, now - buckets.filledAt);
  buckets.filledAt = now;
  buckets.messages = std::min(limits_.messageBurst, buckets.messages + elapsed * limits_.messagesPerSecond);
  buckets.bytes = std::min(limits_.byteBurst, buckets.bytes + elapsed * limits_.bytesPerSecond);
  // Refused messages are charged too, so a balance can go below zero and must refill before the
  // next message passes.
  buckets.messages -= 1;
  buckets.bytes -= static_cast<double>(bytes);
  return buckets.messages >= 0 && buckets.bytes >= 0;
}

}  // namespace tarvolo
