// `tarvolo --headless --autoplay` as a script runs it: one JSON summary on stdout.
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "level/level_tables.h"
#include "support/scratch_dir.h"

namespace tarvolo::testing {
namespace {

struct Finished {
  int exitCode = -1;
  std::string out;
};

/// `tarvolo --headless --autoplay` with these arguments and the data in `dir`.
Finished RunAutoplay(const ScratchDir& dir, const std::string& arguments) {
  const std::string command = std::string("'") + TARVOLO_BINARY + "' --headless --autoplay --data-dir '" +
                              dir.path().string() + "' " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  Finished finished;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) finished.out.append(buffer, n);
  const int status = pclose(pipe);
  finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return finished;
}

/// The summary of one autoplay run of level 1 in a fresh data folder.
nlohmann::json AutoplaySummary(const std::string& arguments) {
  ScratchDir dir;
  const Finished run = RunAutoplay(dir, "--levels 1 " + arguments);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  nlohmann::json summary = nlohmann::json::parse(run.out);  // the whole of stdout
  // What differs between two runs of one seed by nature.
  summary.erase("wall_seconds");
  summary.erase("data_dir");
  return summary;
}

TEST(AutoplayBinary, PlaysTheFirstLevelAndSumsItUpTheSameWayEachTime) {
  const nlohmann::json summary = AutoplaySummary("--seed 21");
  for (const char* key : {"levels_cleared", "level", "score", "best_score", "coins", "deaths", "continues",
                          "enemies_killed", "bosses_killed", "shots", "head_shots", "frames", "game_seconds",
                          "seed", "stopped"}) {
    EXPECT_TRUE(summary.contains(key)) << key;
  }
  EXPECT_EQ(summary.at("seed"), 21);
  EXPECT_EQ(summary.at("deaths"), 0);
  EXPECT_GE(summary.at("enemies_killed").get<int>(), EnemyCountForLevel(1));
  EXPECT_GE(summary.at("shots").get<int>(), summary.at("enemies_killed").get<int>());
  EXPECT_NE(summary.at("stopped"), "the frame limit was reached");
  EXPECT_EQ(AutoplaySummary("--seed 21"), summary);
}

TEST(AutoplayBinary, ABotThatMissesEveryShotDiesAtTheFirstEnemy) {
  const nlohmann::json summary = AutoplaySummary("--seed 4 --miss-rate 1");
  // Each missed volley is answered by the enemy's fatal shot (a continue may give a second try).
  EXPECT_GE(summary.at("deaths").get<int>(), 1);
  EXPECT_EQ(summary.at("shots"), summary.at("deaths"));
  EXPECT_EQ(summary.at("enemies_killed"), 0);
  EXPECT_EQ(summary.at("levels_cleared"), 0);
}

TEST(AutoplayBinary, TriesOneForgedLevelUntilItIsClearedAndLeavesAnExistingProfileAlone) {
  ScratchDir dir;
  const Finished run = RunAutoplay(dir, "--seed 3 --player good --start-level 9 --tries 3");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const nlohmann::json summary = nlohmann::json::parse(run.out);
  EXPECT_EQ(summary.at("stopped"), "the level has been cleared");
  EXPECT_EQ(summary.at("levels_cleared"), 1);
  EXPECT_EQ(summary.at("level"), 10);
  EXPECT_EQ(summary.at("time_outs"), 0);
  ASSERT_EQ(summary.at("time_limit_used").size(), summary.at("levels_lost").get<std::size_t>() + 1) << "level 9 has a limit";
  EXPECT_LT(summary.at("time_limit_used").back().get<double>(), 1);

  // The data folder now holds a profile at level 10: a forged start would overwrite it.
  const Finished again = RunAutoplay(dir, "--seed 3 --start-level 2 --tries 1");
  EXPECT_NE(again.exitCode, 0);
  EXPECT_EQ(RunAutoplay(dir, "--seed 3 --levels 1").exitCode, 0);
}

}  // namespace
}  // namespace tarvolo::testing
