#include "server/connection_admission.h"

#include <gtest/gtest.h>

namespace tarvolo {
namespace {

constexpr AdmissionLimits kLimits{.pendingPerAddress = 4, .pendingTotal = 10, .pendingSeconds = 2};

TEST(ConnectionAdmission, ABurstFromOneAddressHoldsAFewSlotsAndLeavesTheOthersFree) {
  ConnectionAdmission admission(kLimits);
  const ConnectionAdmission::Address flooder = 0x0200007f, player = 0x0100007f;
  std::size_t slot = 0;
  for (int request = 0; request < 600; ++request) {
    if (admission.Decide(flooder).admit) admission.Opened(slot++, flooder, 0);
  }
  EXPECT_EQ(admission.pendingCount(), kLimits.pendingPerAddress);
  const ConnectionAdmission::Decision decision = admission.Decide(player);
  EXPECT_TRUE(decision.admit);
  EXPECT_FALSE(decision.evict);
}

TEST(ConnectionAdmission, ManyAddressesShareABoundedNumberOfPendingSlotsTheOldestMakingRoom) {
  ConnectionAdmission admission(kLimits);
  std::size_t slot = 0;
  std::size_t evicted = 0;
  for (ConnectionAdmission::Address address = 1; address <= 100; ++address) {
    const ConnectionAdmission::Decision decision = admission.Decide(address);
    ASSERT_TRUE(decision.admit);
    if (decision.evict) {
      EXPECT_EQ(*decision.evict, evicted++) << "the oldest request makes room";
    }
    admission.Opened(slot++, address, static_cast<double>(address) / 1000);
  }
  EXPECT_EQ(admission.pendingCount(), kLimits.pendingTotal);
  EXPECT_EQ(evicted, 100 - kLimits.pendingTotal);
  // A completed connection no longer counts, and frees a place without evicting anyone.
  admission.Settled(95);
  EXPECT_FALSE(admission.Decide(1000).evict);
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
