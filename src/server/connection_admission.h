// Which connection requests the room server takes while they are still half-open (asked for,
// not yet completed): at most a few per source address and a share of all slots in all, each
// for a short time only. A burst of unanswered requests from one address so holds a handful
// of slots for a second or two, and the other slots stay free for players whose connection
// completes. When requests from many addresses fill the share, a new one takes the place of
// the oldest: an honest handshake completes within a round trip, an unanswered one never.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tarvolo {

struct AdmissionLimits {
  std::size_t pendingPerAddress = 4;
  std::size_t pendingTotal = 64;
  /// A request not completed this long after it came frees its slot.
  double pendingSeconds = 2.0;
};

class ConnectionAdmission {
 public:
  /// A slot of the transport, for as long as it holds one connection.
  using Slot = std::size_t;
  using Address = std::uint32_t;

  explicit ConnectionAdmission(AdmissionLimits limits = {}) : limits_(limits) {}

  struct Decision {
    bool admit = false;
    /// A pending slot to free first, so the new request finds room.
    std::optional<Slot> evict;
  };
  /// Whether a new request from `address` may take a slot now, and which one to free for it.
  /// An evicted slot no longer counts as pending.
  Decision Decide(Address address);
  /// A request took `slot` at `now` (seconds on a steady clock).
  void Opened(Slot slot, Address address, double now);
  /// The connection in `slot` completed or went: it no longer counts as pending.
  void Settled(Slot slot);
  bool IsPending(Slot slot) const { return pending_.contains(slot); }
  /// The pending slots whose time is up; they stop counting as pending.
  std::vector<Slot> TakeExpired(double now);
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    Address address = 0;
    double openedAt = 0;
  };

  AdmissionLimits limits_;
  std::map<Slot, Pending> pending_;
  std::map<Address, std::size_t> pendingByAddress_;
};

}  // namespace tarvolo
