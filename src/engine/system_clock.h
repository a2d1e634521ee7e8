// The real local wall clock, counted the way the profile stores time: whole seconds since
// 0001-01-01 00:00 local time (proleptic Gregorian calendar).
#pragma once

#include <cstdint>
#include <ctime>

#include "engine/clock.h"

namespace tarvolo {

/// Seconds from 0001-01-01 00:00 to the given calendar date and time of day.
std::int64_t SecondsSinceYearOne(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                 int second = 0);

/// The local date and time of a moment, as seconds since 0001-01-01 00:00 local time.
std::int64_t LocalSecondsSinceYearOne(std::time_t moment);

class SystemClock : public Clock {
 public:
  std::int64_t NowSeconds() const override;
};

}  // namespace tarvolo
