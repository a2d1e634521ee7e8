#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/system_clock.h"

namespace tarvolo {
namespace {

struct Moment {
  int year;
  unsigned month, day;
  int hour, minute, second;
  std::int64_t expected;
};

TEST(SecondsSinceYearOne, MatchesKnownDates) {
  const Moment moments[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1, 1, 2, 0, 0, 0, 86400},
      {1, 12, 31, 0, 0, 0, 31449600},
      {1970, 1, 1, 0, 0, 0, 62135596800},
      {2000, 2, 29, 12, 30, 15, 63087424215},  // a leap day of a century leap year
      {2026, 12, 22, 23, 15, 0, 63933578100},
      {9999, 12, 31, 23, 59, 59, 315537897599},
  };
  for (const Moment& moment : moments) {
    EXPECT_EQ(SecondsSinceYearOne(moment.year, moment.month, moment.day, moment.hour, moment.minute, moment.second),
              moment.expected)
        << moment.year << "-" << moment.month << "-" << moment.day;
  }
}

// Sets the process's time zone for one test and puts the previous one back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* current = std::getenv("TZ")) previous_ = current;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (previous_) setenv("TZ", previous_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

TEST(LocalSecondsSinceYearOne, CountsInLocalTime) {
  constexpr std::int64_t kUnixEpoch = 62135596800;
  {
    TimeZone utc("UTC0");
    EXPECT_EQ(LocalSecondsSinceYearOne(0), kUnixEpoch);
  }
  {
    TimeZone twoHoursEast("XYZ-2");
    EXPECT_EQ(LocalSecondsSinceYearOne(0), kUnixEpoch + 2 * 3600);
    // 23:00 UTC is already the next local day there, so its midnight is the next one.
    const std::int64_t lateEvening = LocalSecondsSinceYearOne(23 * 3600);
    EXPECT_EQ(SystemClock().MidnightOf(lateEvening), kUnixEpoch + kSecondsPerDay);
  }
}

TEST(SystemClock, ReadsTheLocalTimeOfNow) {
  const std::int64_t before = LocalSecondsSinceYearOne(std::time(nullptr));
  const std::int64_t now = SystemClock().NowSeconds();
  EXPECT_GE(now, before);
  EXPECT_LE(now, LocalSecondsSinceYearOne(std::time(nullptr)));
  EXPECT_GT(now, SecondsSinceYearOne(2024, 1, 1));
}

}  // namespace
}  // namespace tarvolo
