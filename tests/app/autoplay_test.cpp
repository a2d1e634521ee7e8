// The autoplay options of the command line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/game_setup.h"
#include "app/options.h"

namespace tarvolo {
namespace {

// Puts the program's name in front, since the parser takes its arguments as main does. The text it
// writes is dropped, so these tests judge by the result alone.
ParsedCommandLine ParseAutoplay(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "tarvolo");
  std::ostringstream out, err;
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), out, err);
}

TEST(AutoplayOptions, ReadsTheBotsSettings) {
  const ParsedCommandLine parsed = ParseAutoplay(
      {"--headless", "--autoplay", "--reaction-ms", "180", "--miss-rate", "0.25", "--levels", "3", "--seed", "8"});
  // An exit code that is set means the line was refused or already answered, so the options are
  // looked at only without one.
  ASSERT_FALSE(parsed.exitCode);
  EXPECT_TRUE(parsed.options.autoplay);
  EXPECT_EQ(parsed.options.reactionMs, 180);
  EXPECT_DOUBLE_EQ(parsed.options.missRate, 0.25);
  EXPECT_EQ(parsed.options.levels, 3);
}

// Follows the options through two steps: the parser keeps them as typed, then AutoplaySettingsOf
// merges them with the named player model.
TEST(AutoplayOptions, ReadsThePlayerModelAndItsTuning) {
  const ParsedCommandLine parsed =
      ParseAutoplay({"--headless", "--autoplay", "--player", "good", "--timing-sd-ms", "35", "--aim", "chest",
                     "--start-level", "120", "--tries", "3"});
  ASSERT_FALSE(parsed.exitCode);
  EXPECT_EQ(parsed.options.player, "good");
  EXPECT_EQ(parsed.options.timingSdMs, 35);
  EXPECT_EQ(parsed.options.aim, "chest");
  EXPECT_EQ(parsed.options.startLevel, 120);
  EXPECT_EQ(parsed.options.tries, 3);

  // What the options set on their own takes the model's place; the rest is the model's.
  const AutoplaySettings settings = AutoplaySettingsOf(parsed.options, 7);
  // The 35 milliseconds of the command line become 0.035 seconds.
  EXPECT_FLOAT_EQ(settings.timingSdSeconds, 0.035f);
  EXPECT_EQ(settings.aim, AimPoint::Chest);
  // The seed is the one passed as the second argument; the command line here names none.
  EXPECT_EQ(settings.seed, 7u);
  // Neither timing nor aim is on this line, so both values checked are the casual model's own.
  const AutoplaySettings casual = AutoplaySettingsOf(ParseAutoplay({"--headless", "--autoplay", "--player", "casual"}).options, 1);
  EXPECT_FLOAT_EQ(casual.timingSdSeconds, 0.045f);
  EXPECT_EQ(casual.aim, AimPoint::Chest);
  // With no player named, the timing spread is exactly zero and the aim is the head.
  const AutoplaySettings flawless = AutoplaySettingsOf(ParseAutoplay({"--headless", "--autoplay"}).options, 1);
  EXPECT_EQ(flawless.timingSdSeconds, 0);
  EXPECT_EQ(flawless.aim, AimPoint::Head);
}

// No limit is an absent value, not a zero; the test below shows that zero levels is refused.
TEST(AutoplayOptions, DefaultsToAFlawlessBotWithNoLevelLimit) {
  const ParsedCommandLine parsed = ParseAutoplay({"--headless", "--autoplay"});
  ASSERT_FALSE(parsed.exitCode);
  EXPECT_EQ(parsed.options.reactionMs, 0);
  EXPECT_EQ(parsed.options.missRate, 0);
  EXPECT_FALSE(parsed.options.levels);
  // A headless run alone does not bring in the bot.
  EXPECT_FALSE(ParseAutoplay({"--headless"}).options.autoplay);
}

// The lines fall into a few kinds: bot options without --autoplay, options that also need
// --headless, values that are unknown or out of range, and pairs that exclude each other. A miss
// rate is refused on both sides of its range, at -0.1 and at 1.5, and the counts are refused at 0.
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
      {"--headless", "--autoplay", "--player", "sharpshooter"},
      {"--headless", "--autoplay", "--aim", "feet"},
      {"--headless", "--autoplay", "--timing-sd-ms", "-5"},
      {"--headless", "--autoplay", "--tries", "0"},
      {"--headless", "--autoplay", "--levels", "2", "--tries", "2"},  // one level's tries, or a run of levels
      {"--headless", "--autoplay", "--start-level", "0"},
      {"--autoplay", "--start-level", "5"},
      {"--headless", "--player", "good"},
  };
  for (const auto& line : badLines) {
    const ParsedCommandLine parsed = ParseAutoplay(line);
    // Has to be an ASSERT, because the next line dereferences the exit code. The last argument is
    // printed to tell the failing line.
    ASSERT_TRUE(parsed.exitCode) << line.back();
    EXPECT_NE(*parsed.exitCode, 0) << line.back();
  }
}

}  // namespace
}  // namespace tarvolo
