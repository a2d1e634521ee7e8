// The profile's seven-day daily-reward payments as stored text: always seven entries, and
// what was read is stored and read again unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "profile/profile_lists.h"

using namespace tarvolo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const DailyRewards rewards = DecodeDailyRewards(fuzz::AsText(data, size));
  const std::string stored = EncodeDailyRewards(rewards);
  fuzz::Require(DecodeDailyRewards(stored) == rewards, "daily rewards survive being stored and read again");
  fuzz::Require(std::count(stored.begin(), stored.end(), ';') == kDailyRewardDays - 1,
                "the stored text always has seven entries");
  return 0;
}
