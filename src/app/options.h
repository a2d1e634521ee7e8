// The command line of `tarvolo`. Every option lands in one Options struct; a new option is
// one field here and one line in the parser.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace tarvolo {

inline constexpr long kDefaultHeadlessFrames = 600;  // ten seconds of game time

struct Options {
  bool headless = false;
  /// The seed of the engine's random generator; drawn at random when not given.
  std::optional<std::uint64_t> seed;
  /// Everything the game keeps goes under this folder instead of the XDG folders.
  std::optional<std::filesystem::path> dataDir;
  /// Stop after this many frames.
  std::optional<long> frames;
};

struct ParsedCommandLine {
  Options options;
  /// Set when the command line has been answered already (--help, --version, or an error,
  /// printed to `out` or `err`): the process ends with this code.
  std::optional<int> exitCode;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

/// The text --help prints.
std::string HelpText();

}  // namespace tarvolo
