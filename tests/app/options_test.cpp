/*
 * Tests the command-line parser on whole argument lists: what it stores, what it leaves unset and
 * what it refuses. The tests go through Parse, which hands the parser string streams and returns
 * their text with the result, so messages can be checked without starting the program. An exit
 * code is 0 for help and version, nonzero for a refused line, and absent when the game should run.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace tarvolo {
namespace {

struct Parsed {
  ParsedCommandLine result;
  std::string out, err;
};

// Adds the program's name, so that a test lists only the arguments proper. The parser runs before
// the streams are read, which is why its result waits in a local.
Parsed Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "tarvolo");
  std::ostringstream out, err;
  ParsedCommandLine result = ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), out, err);
  return {result, out.str(), err.str()};
}

TEST(Options, ReadsEveryOption) {
  const Parsed parsed = Parse({"--headless", "--seed", "42", "--frames", "30", "--data-dir", "/tmp/somewhere"});
  ASSERT_FALSE(parsed.result.exitCode);
  const Options& options = parsed.result.options;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.seed, 42u);
  EXPECT_EQ(options.frames, 30);
  EXPECT_EQ(options.dataDir, std::filesystem::path("/tmp/somewhere"));
}

// What is not given stays an empty optional, so a missing seed can be told from --seed 0.
TEST(Options, LeavesWhatIsNotGivenUnset) {
  const Parsed parsed = Parse({});
  ASSERT_FALSE(parsed.result.exitCode);
  EXPECT_FALSE(parsed.result.options.headless);
  EXPECT_FALSE(parsed.result.options.seed);
  EXPECT_FALSE(parsed.result.options.frames);
  EXPECT_FALSE(parsed.result.options.dataDir);
}

TEST(Options, AnswersHelpAndVersionOnStdout) {
  const Parsed help = Parse({"--help"});
  // Comparing the optional with 0 also fails when it is empty, so this proves that the run ends
  // here.
  EXPECT_EQ(help.result.exitCode, 0);
  for (const char* option : {"--headless", "--seed", "--data-dir", "--frames", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.result.exitCode, 0);
  // The macro has to be a string literal, since it is joined to its neighbours at compile time.
  EXPECT_EQ(version.out, "tarvolo " TARVOLO_VERSION "\n");
  EXPECT_EQ(HelpText(), help.out);
}

// Covers negative and non-numeric values, a value left out, an unknown option and a stray word.
// Each must also leave a message on the error stream.
TEST(Options, RefusesBadCommandLines) {
  const std::vector<std::vector<const char*>> badLines = {
      {"--frames", "-1"}, {"--frames", "many"}, {"--seed", "-5"}, {"--seed"}, {"--bogus"}, {"extra"},
  };
  for (const auto& line : badLines) {
    const Parsed parsed = Parse(line);
    ASSERT_TRUE(parsed.result.exitCode) << line[0];
    EXPECT_NE(*parsed.result.exitCode, 0) << line[0];
    EXPECT_FALSE(parsed.err.empty()) << line[0];
  }
}

TEST(Options, TheDuelBotAndTheRoomServerOfARun) {
  const Parsed duel = Parse({"--headless", "--autoplay", "--duel", "--room-server", "127.0.0.1:4100"});
  ASSERT_FALSE(duel.result.exitCode) << duel.err;
  EXPECT_TRUE(duel.result.options.duel);
  // The outer parentheses keep the macro from splitting the braces at their comma.
  EXPECT_EQ(duel.result.options.roomServer, (RoomServerAddress{"127.0.0.1", 4100}));
  EXPECT_EQ(Parse({"--room-server", "play.example.org:47815"}).result.options.roomServer,
            (RoomServerAddress{"play.example.org", 47815}));
  // An address needs both a host and a port, and the ports 0, -1 and 70000 are refused. The last
  // two lines show that a duel needs --headless and --autoplay together.
  const std::vector<std::vector<const char*>> badLines = {
      {"--room-server", "127.0.0.1"},       {"--room-server", "127.0.0.1:0"}, {"--room-server", "127.0.0.1:70000"},
      {"--room-server", ":4100"},           {"--room-server", "host:-1"},     {"--headless", "--duel"},
      {"--autoplay", "--duel"},
  };
  for (const auto& line : badLines) {
    const Parsed parsed = Parse(line);
    // Tests that the code is there before reading it, so an accepted line is reported and the loop
    // goes on. Printing line[1] needs two arguments in each entry.
    EXPECT_TRUE(parsed.result.exitCode && *parsed.result.exitCode != 0) << line[0] << " " << line[1];
  }
}

}  // namespace
}  // namespace tarvolo
