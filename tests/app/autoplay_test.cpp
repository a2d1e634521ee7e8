// The autoplay options of the command line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace tarvolo {
namespace {

ParsedCommandLine ParseAutoplay(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "tarvolo");
  std::ostringstream out, err;
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), out, err);
}

TEST(AutoplayOptions, ReadsTheBotsSettings) {
  const ParsedCommandLine parsed = ParseAutoplay(
      {"--headless", "--autoplay", "--reaction-ms", "180", "--miss-rate", "0.25", "--levels", "3", "--seed", "8"});
  ASSERT_FALSE(parsed.exitCode);
  EXPECT_TRUE(parsed.options.autoplay);
  EXPECT_EQ(parsed.options.reactionMs, 180);
  EXPECT_DOUBLE_EQ(parsed.options.missRate, 0.25);
  EXPECT_EQ(parsed.options.levels, 3);
}

TEST(AutoplayOptions, DefaultsToAFlawlessBotWithNoLevelLimit) {
  const ParsedCommandLine parsed = ParseAutoplay({"--headless", "--autoplay"});
  ASSERT_FALSE(parsed.exitCode);
  EXPECT_EQ(parsed.options.reactionMs, 0);
  EXPECT_EQ(parsed.options.missRate, 0);
  EXPECT_FALSE(parsed.options.levels);
  EXPECT_FALSE(ParseAutoplay({"--headless"}).options.autoplay);
}

TEST(AutoplayOptions, RefusesSettingsOutOfRangeOrWithoutTheBot) {
  const std::vector<std::vector<const char*>> badLines = {
      {"--autoplay", "--levels", "2"},  // only a headless run counts levels
      {"--autoplay", "--tap-at", "10"},  // the bot's taps and scripted ones would fight
      {"--headless", "--levels", "2"},
      {"--headless", "--miss-rate", "0.5"},
      {"--headless", "--reaction-ms", "100"},
      {"--headless", "--autoplay", "--miss-rate", "1.5"},
      {"--headless", "--autoplay", "--miss-rate", "-0.1"},
      {"--headless", "--autoplay", "--reaction-ms", "-20"},
      {"--headless", "--autoplay", "--levels", "0"},
  };
  for (const auto& line : badLines) {
    const ParsedCommandLine parsed = ParseAutoplay(line);
    ASSERT_TRUE(parsed.exitCode) << line.back();
    EXPECT_NE(*parsed.exitCode, 0) << line.back();
  }
}

}  // namespace
}  // namespace tarvolo
