// The local wall clock, in the units the profile stores: whole seconds since 0001-01-01 00:00
// local time. Injectable so tests can pin the date.
#pragma once

#include <cstdint>

namespace tarvolo {

inline constexpr std::int64_t kSecondsPerDay = 86400;

class Clock {
 public:
  virtual ~Clock() = default;
  /// Local wall-clock time, whole seconds since 0001-01-01 00:00.
  virtual std::int64_t NowSeconds() const = 0;
  /// The local midnight that starts the day of `seconds`.
  virtual std::int64_t MidnightOf(std::int64_t seconds) const { return seconds - seconds % kSecondsPerDay; }
  std::int64_t Today() const { return MidnightOf(NowSeconds()); }
};

/// A clock that says what it is told: tests and scripted runs pin the date with it.
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::int64_t seconds = 0) : seconds_(seconds) {}
  std::int64_t NowSeconds() const override { return seconds_; }
  void Set(std::int64_t seconds) { seconds_ = seconds; }
  void Advance(std::int64_t seconds) { seconds_ += seconds; }

 private:
  std::int64_t seconds_;
};

}  // namespace tarvolo
