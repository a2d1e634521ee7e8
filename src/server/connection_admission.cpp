/*
 * Decides which half-open requests may hold a slot. Opened records a slot's address and start
 * time; Decide and TakeExpired measure those records against the time the caller passes. Both
 * erase the slots they return, so the caller must free them in the transport itself.
 */
#include "server/connection_admission.h"

namespace tarvolo {

ConnectionAdmission::Decision ConnectionAdmission::Decide(Address address, double now) {
  std::size_t staleFromAddress = 0;
  auto oldest = pending_.end();
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    const bool stale = now - it->second.openedAt >= limits_.staleSeconds;
    if (stale && it->second.address == address) ++staleFromAddress;
    if (oldest == pending_.end() || it->second.openedAt < oldest->second.openedAt) oldest = it;
  }
  // Checked before the free room: with the default limit of 4, an address with four requests aged
  // 0.25 s or more is refused even when slots are free.
  if (staleFromAddress >= limits_.stalePerAddress) return {};
  if (pending_.size() < limits_.pendingTotal) return {true, std::nullopt};
  // A young request may be an honest one about to complete: only a stale one makes room.
  if (oldest == pending_.end() || now - oldest->second.openedAt < limits_.staleSeconds) return {};
  const Slot evicted = oldest->first;
  pending_.erase(oldest);
  return {true, evicted};
}

void ConnectionAdmission::Opened(Slot slot, Address address, double now) { pending_[slot] = {address, now}; }

std::vector<ConnectionAdmission::Slot> ConnectionAdmission::TakeExpired(double now) {
  std::vector<Slot> expired;
  for (const auto& [slot, pending] : pending_) {
    if (now - pending.openedAt >= limits_.pendingSeconds) expired.push_back(slot);
  }
  for (Slot slot : expired) pending_.erase(slot);
  return expired;
}

}  // namespace tarvolo
