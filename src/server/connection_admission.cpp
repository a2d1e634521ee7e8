#include "server/connection_admission.h"

namespace tarvolo {

ConnectionAdmission::Decision ConnectionAdmission::Decide(Address address) {
  auto found = pendingByAddress_.find(address);
  if (found != pendingByAddress_.end() && found->second >= limits_.pendingPerAddress) return {};
  if (pending_.size() < limits_.pendingTotal || pending_.empty()) return {true, std::nullopt};
  auto oldest = pending_.begin();
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->second.openedAt < oldest->second.openedAt) oldest = it;
  }
  const Slot evicted = oldest->first;
  Settled(evicted);
  return {true, evicted};
}

void ConnectionAdmission::Opened(Slot slot, Address address, double now) {
  Settled(slot);
  pending_[slot] = {address, now};
  ++pendingByAddress_[address];
}

void ConnectionAdmission::Settled(Slot slot) {
  auto found = pending_.find(slot);
  if (found == pending_.end()) return;
  auto byAddress = pendingByAddress_.find(found->second.address);
  if (byAddress != pendingByAddress_.end() && --byAddress->second == 0) pendingByAddress_.erase(byAddress);
  pending_.erase(found);
}

std::vector<ConnectionAdmission::Slot> ConnectionAdmission::TakeExpired(double now) {
  std::vector<Slot> expired;
  for (const auto& [slot, pending] : pending_) {
    if (now - pending.openedAt >= limits_.pendingSeconds) expired.push_back(slot);
  }
  for (Slot slot : expired) Settled(slot);
  return expired;
}

}  // namespace tarvolo
