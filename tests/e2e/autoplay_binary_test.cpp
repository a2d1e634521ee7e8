// `tarvolo --headless --autoplay` as a script runs it: one JSON summary on stdout.
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "level/level_tables.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace tarvolo::testing {
namespace {

/// The summary of one autoplay run of level 1 in a fresh data folder.
nlohmann::json AutoplaySummary(const std::string& arguments) {
  ScratchDir dir;
  const std::string command = std::string("'") + TARVOLO_BINARY + "' --headless --autoplay --levels 1 --data-dir '" +
                              dir.path().string() + "' " + arguments + " 2>/dev/null";
  const std::optional<std::string> out = CommandOutput(command);
  EXPECT_TRUE(out) << command;
  if (!out) return {};
  nlohmann::json summary = nlohmann::json::parse(*out);  // the whole of stdout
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

}  // namespace
}  // namespace tarvolo::testing
