#include "app/options.h"

#include <ostream>

#include <CLI/CLI.hpp>

namespace tarvolo {

namespace {

constexpr long kMostFrames = 1'000'000'000;  // about six months of game time

// CLI11 would read "-5" into an unsigned number by wrapping it around.
const CLI::Validator kDigitsOnly(
    [](const std::string& text) {
      return text.find_first_not_of("0123456789") == std::string::npos ? std::string()
                                                                       : "must be a whole number from 0 up";
    },
    "");

// The values CLI11 parses into, before they become the optional fields of Options.
struct RawOptions {
  bool headless = false;
  std::uint64_t seed = 0;
  std::string dataDir;
  long frames = 0;
};

struct CommandLine {
  CLI::App app{"Tarvolo: a casual 3D shooting game. Tap when the swinging gun points at the enemy.", "tarvolo"};
  RawOptions raw;
  CLI::Option* seed = nullptr;
  CLI::Option* dataDir = nullptr;
  CLI::Option* frames = nullptr;

  CommandLine() {
    app.set_version_flag("--version", "tarvolo " TARVOLO_VERSION);
    app.add_flag("--headless", raw.headless, "Run without window, audio or GPU at a fixed 1/60 s per frame; "
                                              "print a JSON summary on stdout at the end");
    seed = app.add_option("--seed", raw.seed, "Seed of the random generator (a run is repeatable for a given seed)")
               ->check(kDigitsOnly);
    dataDir = app.add_option("--data-dir", raw.dataDir,
                             "Keep save data and settings under DIR instead of the XDG folders")
                  ->type_name("DIR");
    frames = app.add_option("--frames", raw.frames,
                            "Stop after N frames (headless default: " + std::to_string(kDefaultHeadlessFrames) + ")")
                 ->type_name("N")
                 ->check(CLI::Range(0L, kMostFrames));
  }

  Options Result() const {
    Options options;
    options.headless = raw.headless;
    if (seed->count() > 0) options.seed = raw.seed;
    if (dataDir->count() > 0) options.dataDir = raw.dataDir;
    if (frames->count() > 0) options.frames = raw.frames;
    return options;
  }
};

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CommandLine commandLine;
  try {
    commandLine.app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return {{}, commandLine.app.exit(error, out, err)};
  }
  return {commandLine.Result(), std::nullopt};
}

std::string HelpText() { return CommandLine().app.help(); }

}  // namespace tarvolo
