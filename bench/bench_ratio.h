// Speed goals are ratios between two benchmarks of the same run (ours against a baseline),
// never absolute times. A benchmark file names its pairs once; the benchmark run prints each
// ratio after the usual table.
#pragma once

#include <string>
#include <vector>

namespace tarvolo::bench {

struct RatioPair {
  std::string label;
  std::string measured;  ///< benchmark name, as the table shows it
  std::string baseline;
};

inline std::vector<RatioPair>& RatioPairs() {
  static std::vector<RatioPair> pairs;
  return pairs;
}

/// Registers a pair at static initialisation: `const bool kX = CompareToBaseline(...);`.
inline bool CompareToBaseline(std::string label, std::string measured, std::string baseline) {
  RatioPairs().push_back({std::move(label), std::move(measured), std::move(baseline)});
  return true;
}

}  // namespace tarvolo::bench
