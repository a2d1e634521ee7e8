// Which connection requests the room server takes while they are still half-open (asked for,
// not yet completed). An honest handshake completes within a round trip; a request that is
// still pending a moment later is stale, most likely one that will never complete. So:
// - at most a share of all slots is pending at once, and the other slots stay free for
//   players whose connection completed;
// - when that share is full, a new request takes the place of the oldest stale one;
// - an address that holds a few stale requests gets no more until they expire;
// - a pending request frees its slot after a short time.
// A burst of unanswered requests so holds its slots for a second or two at most, and a burst
// of honest ones (many players behind one address) is taken as fast as the share allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tarvolo {

struct AdmissionLimits {
  std::size_t pendingTotal = 256;
  /// Stale requests one address may hold.
  std::size_t stalePerAddress = 4;
  /// A request still pending this long after it came is stale.
  double staleSeconds = 0.25;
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
  /// Whether a new request from `address` at `now` (seconds on a steady clock) may take a
  /// slot, and which one to free for it. An evicted slot no longer counts as pending.
  Decision Decide(Address address, double now);
  /// A request took `slot` at `now`.
  void Opened(Slot slot, Address address, double now);
  /// The connection in `slot` completed or went: it no longer counts as pending.
  void Settled(Slot slot) { pending_.erase(slot); }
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
};

}  // namespace tarvolo
