// A game whose asset folder lacks a file, or holds a broken one, ends at once with an exit
// status that says so and a line that names the file, headless and in the window, instead of
// a blank screen that looks like a game.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/text_resources.h"
#include "support/scratch_dir.h"

namespace tarvolo::testing {
namespace {

struct Broken {
  const char* name;
  const char* file;  // under the asset folder
  bool remove;       // else a number too large for a double goes into it
  bool drawnOnly;    // only a run that draws reads it
};

const Broken kBroken[] = {
    {"no home layout", "Scenes/Home.json", true, false},
    {"home layout with 1e999", "Scenes/Home.json", false, false},
    {"no English terms", "Localize/language_english.txt", true, false},
    {"no font", "Fonts/DejaVuSans.ttf", true, true},
};

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// The exit status and the log of the game on the asset folder `assets`.
std::pair<int, std::string> RunOn(const std::filesystem::path& assets, const std::string& arguments,
                                  const std::string& prefix = "") {
  ScratchDir data;
  const std::filesystem::path log = data / "log.txt";
  const std::string command = "TARVOLO_ASSETS='" + assets.string() + "' " + prefix + " '" + TARVOLO_BINARY + "' " +
                              arguments + " --data-dir '" + (data / "data").string() + "' >/dev/null 2>'" +
                              log.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadTextFile(log).value_or("")};
}

TEST(BrokenAssets, TheGameEndsNonZeroWithALineThatNamesTheFile) {
  for (const Broken& broken : kBroken) {
    SCOPED_TRACE(broken.name);
    ScratchDir copy;
    const std::filesystem::path assets = copy / "assets";
    std::filesystem::copy(TARVOLO_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    if (broken.remove) {
      std::filesystem::remove(assets / broken.file);
    } else {
      std::string text = ReadTextFile(assets / broken.file).value();
      text.insert(text.find('{') + 1, "\"huge\": 1e999, ");
      WriteFile(assets / broken.file, text);
    }
    std::vector<std::pair<std::string, std::string>> runs;
    if (!broken.drawnOnly) runs.push_back({"headless", "--headless --frames 120"});
    if (HaveXvfb()) {
      runs.push_back({"windowed", "--screenshot '" + (copy / "shot.png").string() + "' --frames 120"});
    }
    for (const auto& [mode, arguments] : runs) {
      SCOPED_TRACE(mode);
      const std::string prefix =
          mode == "windowed" ? "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(900 + getpid() % 90) +
                                   " -s '-screen 0 450x800x24'"
                             : "";
      const auto [status, log] = RunOn(assets, arguments, prefix);
      EXPECT_NE(status, 0) << log;
      const std::string::size_type last = log.rfind("the game cannot go on");
      ASSERT_NE(last, std::string::npos) << log;
      const std::string line = log.substr(last, log.find('\n', last) - last);
      const std::string named = std::filesystem::path(broken.file).stem().string();
      EXPECT_NE(line.find(named), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace tarvolo::testing
