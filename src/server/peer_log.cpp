/*
 * Names the faults and reads, sums up and drops the counts that Warn collects. The counts are
 * sorted by connection first and fault second, so one connection's entries lie side by side and
 * Forget can erase them as one range.
 */
#include "server/peer_log.h"

namespace tarvolo {

std::string_view PeerFaultName(PeerFault fault) {
  switch (fault) {
    case PeerFault::Malformed: return "malformed message";
    case PeerFault::TooLarge: return "message too large";
    case PeerFault::BeforeHello: return "spoke before saying hello";
    case PeerFault::ForeignView: return "message on another player's view";
    case PeerFault::BufferCapReached: return "buffered calls over the cap";
    case PeerFault::OverRateLimit: return "over the rate limit";
    case PeerFault::RefusedPost: return "refused score post";
    case PeerFault::kCount: break;
  }
  return "?";
}

std::size_t PeerLog::Count(ConnectionId connection, PeerFault fault) const {
  auto found = counts_.find({connection, fault});
  return found == counts_.end() ? 0 : found->second;
}

void PeerLog::Forget(ConnectionId connection) {
  // PeerFault{} is 0, the lowest fault, so this finds the connection's first entry whichever
  // faults it has.
  auto first = counts_.lower_bound({connection, PeerFault{}});
  auto it = first;
  for (; it != counts_.end() && it->first.first == connection; ++it) {
    // Warn already logged a single fault in full, so only repeats need a summary.
    if (it->second > 1) {
      spdlog::info("room server: connection {} sent {} of: {}", connection, it->second, PeerFaultName(it->first.second));
    }
  }
  counts_.erase(first, it);
}

}  // namespace tarvolo
