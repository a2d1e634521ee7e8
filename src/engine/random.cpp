#include "engine/random.h"

namespace tarvolo {

// PCG32 (O'Neill): small, fast and the same on every platform, unlike the standard
// library's distributions.
void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  state_ = 0;
  increment_ = (seed << 1u) | 1u;
  NextUInt();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextUInt();
}

std::uint32_t Random::NextUInt() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  if (b < a) return b + 1 + Range(0, a - b);
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Multiply-shift maps 32 random bits onto the span without modulo bias worth measuring.
  auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(NextUInt()) * span) >> 32u);
  return static_cast<int>(a + offset);
}

float Random::value() { return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0); }

float Random::Range(float a, float b) { return a + (b - a) * value(); }

}  // namespace tarvolo
