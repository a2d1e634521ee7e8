// A whole duel between two real `tarvolo` processes through a real `tarvolo-server` on a free
// loopback port: each presses DUEL and PLAY on its home screen, races, presses EXIT and prints
// its summary, and each profile keeps the result it printed.
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <future>
#include <regex>
#include <string>

#include "support/command_output.h"
#include "support/scratch_dir.h"
#include "support/server_process.h"

namespace tarvolo::testing {
namespace {

// Two minutes of game time: the race takes about one, the rest is waiting and the home screen.
constexpr int kDuelFrames = 60 * 120;

/// What `arguments` print on stdout (the log goes nowhere); null when it is not one JSON value.
nlohmann::json RunGame(const std::string& arguments) {
  const std::string command = std::string("'") + TARVOLO_BINARY + "' " + arguments + " 2>/dev/null";
  const std::optional<std::string> out = CommandOutput(command);
  EXPECT_TRUE(out) << command;
  return out ? nlohmann::json::parse(*out, nullptr, false) : nlohmann::json();
}

TEST(DuelProcesses, TwoGamesPlayADuelThroughTheServerAndEachRecordsItsResult) {
  ServerProcess server(TARVOLO_SERVER_BINARY);
  const std::uint16_t port = server.WaitForPort();
  ASSERT_NE(port, 0) << "the server did not say where it listens";
  ScratchDir first, second;
  const auto duel = [port](const ScratchDir& dir) {
    return std::async(std::launch::async, [port, &dir] {
      return RunGame("--headless --autoplay --duel --room-server 127.0.0.1:" + std::to_string(port) +
                     " --frames " + std::to_string(kDuelFrames) + " --data-dir '" + dir.path().string() + "'");
    });
  };
  auto firstRun = duel(first);
  // Two players who look at the same moment each make a room of their own and wait apart, so
  // the second comes once the first has made its room.
  ASSERT_FALSE(server.WaitForLog(std::regex("created room")).empty()) << "the first game made no room";
  auto secondRun = duel(second);
  const nlohmann::json summaries[] = {firstRun.get(), secondRun.get()};

  int winners = 0;
  int coins[2] = {0, 0};
  for (int index = 0; index < 2; ++index) {
    const nlohmann::json& summary = summaries[index];
    ASSERT_TRUE(summary.is_object()) << "game " << index << " printed no summary";
    EXPECT_EQ(summary["stopped"], "the duel has ended") << summary.dump();
    const std::string result = summary["duel_result"];
    ASSERT_TRUE(result == "win" || result == "lose") << summary.dump();
    const bool won = result == "win";
    winners += won ? 1 : 0;
    coins[index] = summary["coins"];
    EXPECT_EQ(summary["duel_streak"], won ? 1 : 0);
    if (!won) EXPECT_EQ(summary["duel_score"], 0);
    if (won) EXPECT_GE(summary["duel_score"].get<int>(), 1);

    const nlohmann::json profile =
        RunGame("profile show --data-dir '" + (index == 0 ? first : second).path().string() + "'");
    ASSERT_TRUE(profile.is_object());
    const std::string dumped = profile.dump();
    EXPECT_EQ(profile.value("duel_win_number", -1), summary["duel_streak"]) << dumped;
    EXPECT_EQ(profile.value("duel_score", -1), summary["duel_score"]) << dumped;
    EXPECT_EQ(profile.value("user_coin", -1), summary["coins"]) << dumped;
  }
  // The first at the gate wins; both win only when they reach it within the message delay.
  EXPECT_GE(winners, 1);
  // Both paid the fee from the same start; the winner's 100 were credited on its home screen.
  if (winners == 1) {
    const bool firstWon = summaries[0]["duel_result"] == "win";
    EXPECT_EQ(coins[firstWon ? 0 : 1], coins[firstWon ? 1 : 0] + 100);
  }
  EXPECT_EQ(server.Terminate(), 0);
}

}  // namespace
}  // namespace tarvolo::testing
