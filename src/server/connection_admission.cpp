#include "server/connection_admission.h"

namespace tarvolo {

bool ConnectionAdmission::MayOpen(Address address) const {
  if (pending_.size() >= limits_.pendingTotal) return false;
  auto found = pendingByAddress_.find(address);
  return found == pendingByAddress_.end() || found->second < limits_.pendingPerAddress;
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
