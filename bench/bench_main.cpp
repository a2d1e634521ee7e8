// The benchmark binary's entry point: the usual console table, then the ratio of every pair
// registered with CompareToBaseline whose two benchmarks both ran, and every figure a
// benchmark reported with its goal.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench_ratio.h"

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so a log file or a pipe gets plain text.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      secondsPerIteration_[run.benchmark_name()] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    for (const tarvolo::bench::RatioPair& pair : tarvolo::bench::RatioPairs()) {
      const auto measured = secondsPerIteration_.find(pair.measured);
      const auto baseline = secondsPerIteration_.find(pair.baseline);
      if (measured == secondsPerIteration_.end() || baseline == secondsPerIteration_.end()) continue;
      std::printf("ratio %s: %.2f (%s / %s)%s%s\n", pair.label.c_str(), measured->second / baseline->second,
                  pair.measured.c_str(), pair.baseline.c_str(), pair.goal.empty() ? "" : ", goal ",
                  pair.goal.c_str());
    }
    for (const tarvolo::bench::GoalFigure& figure : tarvolo::bench::GoalFigures()) {
      std::printf("figure %s: %.4g, goal %s\n", figure.label.c_str(), figure.value, figure.goal.c_str());
    }
  }

 private:
  std::map<std::string, double> secondsPerIteration_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
