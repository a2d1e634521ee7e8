#include "server/connection_admission.h"

#include <gtest/gtest.h>

namespace tarvolo {
namespace {

constexpr AdmissionLimits kLimits{.pendingTotal = 10, .stalePerAddress = 4, .staleSeconds = 0.25, .pendingSeconds = 2};
constexpr ConnectionAdmission::Address kFlooder = 0x0200007f, kPlayer = 0x0100007f;

/// Requests from `address` at `now` until one is refused or `count` are in; how many got in.
int Request(ConnectionAdmission& admission, ConnectionAdmission::Address address, int count, double now,
            std::size_t& nextSlot) {
  int admitted = 0;
  for (; admitted < count; ++admitted) {
    if (!admission.Decide(address, now).admit) break;
    admission.Opened(nextSlot++, address, now);
  }
  return admitted;
}

TEST(ConnectionAdmission, AnHonestBurstFromOneAddressIsTakenUpToTheShareOfSlots) {
  ConnectionAdmission admission(kLimits);
  std::size_t slot = 0;
  EXPECT_EQ(Request(admission, kPlayer, 30, 0, slot), 10);
  // They complete within a round trip, and the next ones come in.
  for (std::size_t done = 0; done < slot; ++done) admission.Settled(done);
  EXPECT_EQ(Request(admission, kPlayer, 30, 0.01, slot), 10);
}

TEST(ConnectionAdmission, StaleRequestsMakeRoomAndAnAddressHoldingSomeGetsNoMore) {
  ConnectionAdmission admission(kLimits);
  std::size_t slot = 0;
  ASSERT_EQ(Request(admission, kFlooder, 600, 0, slot), 10);
  // A moment later they are stale: a player's request takes the oldest one's place, and the
  // flooder, holding stale ones, gets nothing more.
  const ConnectionAdmission::Decision decision = admission.Decide(kPlayer, 0.5);
  EXPECT_TRUE(decision.admit);
  EXPECT_EQ(decision.evict, ConnectionAdmission::Slot{0});
  EXPECT_FALSE(admission.Decide(kFlooder, 0.5).admit);
  // While every pending request is young, nothing is evicted.
  ConnectionAdmission young(kLimits);
  slot = 0;
  Request(young, kFlooder, 10, 0, slot);
  EXPECT_FALSE(young.Decide(kPlayer, 0.1).admit);
}

TEST(ConnectionAdmission, HalfOpenSlotsExpireQuicklyAndCompletedOnesNever) {
  ConnectionAdmission admission(kLimits);
  admission.Opened(1, 7, 0);
  admission.Opened(2, 7, 1.5);
  admission.Opened(3, 8, 0);
  admission.Settled(3);
  EXPECT_TRUE(admission.TakeExpired(1.9).empty());
  EXPECT_EQ(admission.TakeExpired(2.0), std::vector<ConnectionAdmission::Slot>{1});
  EXPECT_EQ(admission.TakeExpired(10), std::vector<ConnectionAdmission::Slot>{2});
  EXPECT_EQ(admission.pendingCount(), 0u);
}

}  // namespace
}  // namespace tarvolo
