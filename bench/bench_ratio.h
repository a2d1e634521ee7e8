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
  std::string goal;  ///< printed beside the ratio ("<= 3"), when there is one
};

inline std::vector<RatioPair>& RatioPairs() {
  static std::vector<RatioPair> pairs;
  return pairs;
}

/// Registers a pair at static initialisation: `const bool kX = CompareToBaseline(...);`.
inline bool CompareToBaseline(std::string label, std::string measured, std::string baseline, std::string goal = {}) {
  RatioPairs().push_back({std::move(label), std::move(measured), std::move(baseline), std::move(goal)});
  return true;
}

/// A figure a benchmark works out from its own run (a share of the frame budget, a speed-up),
/// printed after the table with its goal.
struct GoalFigure {
  std::string label;
  double value = 0;
  std::string goal;
};

inline std::vector<GoalFigure>& GoalFigures() {
  static std::vector<GoalFigure> figures;
  return figures;
}

/// Records the figure; a later run of the same benchmark replaces it.
inline void ReportFigure(const std::string& label, double value, const std::string& goal) {
  for (GoalFigure& figure : GoalFigures()) {
    if (figure.label == label) {
      figure = {label, value, goal};
      return;
    }
  }
  GoalFigures().push_back({label, value, goal});
}

}  // namespace tarvolo::bench
