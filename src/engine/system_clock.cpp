/*
 * Turns a calendar date or a moment into one count of seconds, by taking whole days between two
 * dates and adding the time of day. The local value follows the wall clock, so it can step back
 * when daylight saving ends.
 */
#include "engine/system_clock.h"

#include <chrono>

namespace tarvolo {

std::int64_t SecondsSinceYearOne(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  using namespace std::chrono;
  constexpr sys_days kYearOne = std::chrono::year{1} / January / 1;
  const sys_days date = std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day};
  // 0001-01-02 is 1 day, so 01:00 then returns kSecondsPerDay + 3600.
  const std::int64_t days = (date - kYearOne).count();
  return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::int64_t LocalSecondsSinceYearOne(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return SecondsSinceYearOne(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                             static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min,
                             // a leap second reads as the last second of its minute
                             local.tm_sec > 59 ? 59 : local.tm_sec);
}

std::int64_t SystemClock::NowSeconds() const { return LocalSecondsSinceYearOne(std::time(nullptr)); }

}  // namespace tarvolo
