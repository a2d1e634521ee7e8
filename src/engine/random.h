// The engine's one seedable random generator. Every random draw of a game instance goes
// through its engine's Random, so a run is repeatable for a given seed.
#pragma once

#include <cstdint>

namespace tarvolo {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x7a12'3456'789aULL) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  /// A whole number from a to b - 1 (b excluded). With a == b the answer is a; with b < a it
  /// is drawn from b + 1 to a.
  int Range(int a, int b);
  /// A number from a to b, both included.
  float Range(float a, float b);
  /// A number from 0 to 1, both included.
  float value();
  std::uint32_t NextUInt();

 private:
  std::uint64_t seed_ = 0;
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace tarvolo
