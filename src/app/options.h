// The command line of `tarvolo`. Every option lands in one Options struct; a new option is
// one field here and one line in the parser.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvolo {

inline constexpr long kDefaultHeadlessFrames = 600;  // ten seconds of game time
inline constexpr long kDefaultScreenshotFrames = 60;
/// With --autoplay the run ends when the level can go no further or --levels have ended;
/// this caps it when neither comes (an hour of game time).
inline constexpr long kDefaultAutoplayFrames = 60L * 60 * 60;
/// The window sizes --window accepts, in screen points.
inline constexpr int kSmallestWindowSide = 100;
inline constexpr int kLargestWindowSide = 8192;

/// A tap the game presses by itself at a frame (--tap-at): at a point in screen pixels from
/// the bottom left, or at the screen's centre.
struct ScriptedTapAt {
  long frame = 0;
  std::optional<std::pair<float, float>> position;
  bool operator==(const ScriptedTapAt&) const = default;
};

/// Where the duel's room server listens (--room-server HOST:PORT).
struct RoomServerAddress {
  std::string host;
  std::uint16_t port = 0;
  bool operator==(const RoomServerAddress&) const = default;
};

/// Reads "HOST:PORT"; nothing when the text is not a host and a port from 1 to 65535.
std::optional<RoomServerAddress> ParseRoomServer(const std::string& text);

struct Options {
  bool headless = false;
  /// The seed of the engine's random generator; drawn at random when not given.
  std::optional<std::uint64_t> seed;
  /// Everything the game keeps goes under this folder instead of the XDG folders.
  std::optional<std::filesystem::path> dataDir;
  /// Stop after this many frames.
  std::optional<long> frames;
  /// Windowed: step fixed 1/60 s frames and save the last one as a PNG here.
  std::optional<std::filesystem::path> screenshot;
  std::vector<ScriptedTapAt> tapAt;
  /// Windowed: the window's width and height in screen points, instead of 450 x 800.
  std::optional<std::pair<int, int>> windowSize;
  /// Windowed: show the renderer's showcase scene instead of the game.
  bool showcase = false;
  /// `tarvolo profile show`: print the stored profile and stop.
  bool profileShow = false;
  /// Headless: a bot plays the single-player levels (it taps when the muzzle's ray meets the head).
  bool autoplay = false;
  /// Autoplay: milliseconds between the ray meeting the head and the bot's tap.
  long reactionMs = 0;
  /// Autoplay: the share of shots (0 to 1) the bot fires on purpose while the gun points away.
  double missRate = 0;
  /// Autoplay: stop once this many levels have ended, cleared or lost.
  std::optional<long> levels;
  /// Autoplay: play one level, replaying it after a game over, until it is cleared or this
  /// many tries have ended.
  std::optional<long> tries;
  /// Autoplay: the player model the bot plays as ("perfect", "good" or "casual").
  std::optional<std::string> player;
  /// Autoplay: the standard deviation of the bot's timing error in milliseconds, in place of
  /// the player model's.
  std::optional<long> timingSdMs;
  /// Autoplay: where the bot aims ("head" or "chest"), in place of the player model's.
  std::optional<std::string> aim;
  /// Autoplay: start from a profile that has come to this level.
  std::optional<long> startLevel;
  /// Autoplay: the bot presses DUEL and PLAY and plays one duel to its end.
  bool duel = false;
  /// The duel's room server, in place of the one the settings name.
  std::optional<RoomServerAddress> roomServer;
};

/// Reads "F,F@X,Y,..." (frames, each optionally at X,Y); nothing when the text is malformed.
std::optional<std::vector<ScriptedTapAt>> ParseTapList(const std::string& text);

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
