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
  EXPECT_EQ(help.result.exitCode, 0);
  for (const char* option : {"--headless", "--seed", "--data-dir", "--frames", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.result.exitCode, 0);
  EXPECT_EQ(version.out, "tarvolo " TARVOLO_VERSION "\n");
  EXPECT_EQ(HelpText(), help.out);
}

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

}  // namespace
}  // namespace tarvolo
