// Runs the built `tarvolo` executable as a player or a script would.
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/device_id.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

using testing::ScratchDir;

// The exit code stays -1 when the pipe can't be opened or the shell doesn't end by a normal exit,
// so -1 never stands for a code the program returned.
struct Outcome {
  int exitCode = -1;
  std::string out;  // stdout only; the log goes to stderr
};

// Only the binary's path is quoted here. The arguments reach the shell as they are, so a caller
// quotes its own paths and may add redirections such as `2>&1`.
Outcome RunTarvolo(const std::string& arguments) {
  Outcome outcome;
  const std::string command = std::string("'") + TARVOLO_BINARY + "' " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  // Reads to the end of the stream before pclose, so a child that writes more than the pipe holds
  // is not left blocked while this side waits for it.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not an exit code; WEXITSTATUS has a meaning only once WIFEXITED
  // holds.
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

TEST(TarvoloBinary, HeadlessRunPrintsOneJsonSummary) {
  ScratchDir dir;
  const Outcome outcome = RunTarvolo("--headless --frames 30 --seed 7 --data-dir '" + dir.path().string() + "'");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.out;
  const nlohmann::json summary = nlohmann::json::parse(outcome.out);  // the whole of stdout
  EXPECT_EQ(summary.at("frames"), 30);
  EXPECT_EQ(summary.at("seed"), 7);
  // 30 frames at 60 a second make 0.5 s; the tolerance leaves room for rounding in the summed
  // steps.
  EXPECT_NEAR(summary.at("game_seconds").get<double>(), 0.5, 1e-4);
  EXPECT_GE(summary.at("wall_seconds").get<double>(), 0.0);
  EXPECT_EQ(summary.at("data_dir"), dir.path().string());
  EXPECT_TRUE(std::filesystem::exists(dir / "profile.db"));
  EXPECT_TRUE(FindDeviceId(dir.path()).has_value()) << "the next run finds the same identity";
}

TEST(TarvoloBinary, ProfileShowReadsWhatTheGameStoredAndCountsNoStart) {
  ScratchDir dir;
  const std::string data = " --data-dir '" + dir.path().string() + "'";
  ASSERT_EQ(RunTarvolo("--headless --frames 5 --seed 1" + data).exitCode, 0);
  ASSERT_EQ(RunTarvolo("--headless --frames 5 --seed 2" + data).exitCode, 0);
  // The second look would read 3 if the first `profile show` had counted as a start.
  for (int look = 0; look < 2; ++look) {
    const Outcome shown = RunTarvolo("profile show" + data);
    ASSERT_EQ(shown.exitCode, 0);
    const nlohmann::json profile = nlohmann::json::parse(shown.out);
    EXPECT_EQ(profile.at("number_open_game"), 2);
    EXPECT_EQ(profile.at("user_coin"), 10);
    EXPECT_GT(profile.at("start_time_play_game").get<long long>(), 0);
  }
}

TEST(TarvoloBinary, ProfileShowOfAnEmptyFolderShowsDefaultsAndCreatesNothing) {
  ScratchDir dir;
  const Outcome shown = RunTarvolo("profile show --data-dir '" + (dir / "never-played").string() + "'");
  ASSERT_EQ(shown.exitCode, 0);
  EXPECT_EQ(nlohmann::json::parse(shown.out).at("user_level"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "never-played"));
}

TEST(TarvoloBinary, AnswersVersionAndHelp) {
  const Outcome version = RunTarvolo("--version");
  EXPECT_EQ(version.exitCode, 0);
  // The version is joined at compile time, so TARVOLO_VERSION must be a string literal.
  EXPECT_EQ(version.out, "tarvolo " TARVOLO_VERSION "\n");
  const Outcome help = RunTarvolo("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST(TarvoloBinary, RefusesAnUnknownOption) {
  EXPECT_NE(RunTarvolo("--no-such-option 2>/dev/null").exitCode, 0);
}

TEST(TarvoloBinary, WithoutDisplaySaysHowToRunHeadless) {
  ScratchDir dir;
  // The child finds no X display to open the window on.
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  // The child inherits this process's environment, so the variables are changed here and put back
  // after the run. The old value was copied into a string first, because the pointer from getenv
  // may not outlive the change.
  unsetenv("DISPLAY");
  // Naming the driver keeps SDL from trying another one that might open a window without DISPLAY.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const Outcome outcome = RunTarvolo("--frames 2 --data-dir '" + dir.path().string() + "' 2>&1");
  unsetenv("SDL_VIDEODRIVER");
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_NE(outcome.out.find("--headless"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace tarvolo
