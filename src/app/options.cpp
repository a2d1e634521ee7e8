/*
 * Turns the command line into Options, or into an exit code when the process should end at once.
 * CommandLine declares the options to CLI11, which checks each text and stores it in RawOptions;
 * Result then copies the values over and leaves optional fields empty for options that were not
 * given. The tap list, room server and window size are parsed twice by the same functions, once as
 * a check and once for the value, so the two cannot disagree. ParseTapList and ParseRoomServer can
 * also be called on their own.
 */
#include "app/options.h"

#include <ostream>
#include <sstream>

#include <CLI/CLI.hpp>

namespace tarvolo {

namespace {

// It also fits a 32-bit long, whose largest value is 2,147,483,647.
constexpr long kMostFrames = 1'000'000'000;  // about six months of game time
// One minute; it bounds the reaction time and the timing error alike.
constexpr long kMostReactionMs = 60'000;
constexpr long kMostLevel = 100'000;

// CLI11 would read "-5" into an unsigned number by wrapping it around.
const CLI::Validator kDigitsOnly(
    [](const std::string& text) {
      // A CLI11 validator accepts by returning an empty string; other text is the error message.
      // Empty input has no wrong character and passes here, so its conversion is left to CLI11.
      return text.find_first_not_of("0123456789") == std::string::npos ? std::string()
                                                                       : "must be a whole number from 0 up";
    },
    "");

const CLI::Validator kTapList(
    [](const std::string& text) {
      return ParseTapList(text) ? std::string() : "must be frames F or F@X,Y separated by commas";
    },
    "");

const CLI::Validator kRoomServer(
    [](const std::string& text) {
      return ParseRoomServer(text) ? std::string() : "must be HOST:PORT with a port from 1 to 65535";
    },
    "");

// "450x800": a window's width and height in screen points.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
  int width = 0, height = 0;
  char separator = 0;
  std::istringstream in(text);
  // For "450x800" this reads 450, 'x' and 800, and then has to be at the end, so "450x800pt" is
  // refused. The stream skips spaces, so a quoted "450 x 800" is accepted too.
  if (!(in >> width >> separator >> height) || separator != 'x' || in.peek() != std::char_traits<char>::eof()) {
    return std::nullopt;
  }
  // The limits hold for each side separately, whatever the proportions; both bounds are themselves
  // allowed.
  if (width < kSmallestWindowSide || height < kSmallestWindowSide || width > kLargestWindowSide ||
      height > kLargestWindowSide) {
    return std::nullopt;
  }
  return std::pair(width, height);
}

const CLI::Validator kWindowSize(
    [](std::string& text) {
      return ParseWindowSize(text) ? std::string() : "must be WIDTHxHEIGHT, each from " +
                                                         std::to_string(kSmallestWindowSide) + " to " +
                                                         std::to_string(kLargestWindowSide);
    },
    "");

// The values CLI11 parses into, before they become the optional fields of Options.
struct RawOptions {
  // These defaults cannot show whether an option was given: a seed of 0 may be the default or
  // typed. Result asks the option's count for that.
  bool headless = false;
  std::uint64_t seed = 0;
  std::string dataDir;
  long frames = 0;
  std::string screenshot;
  std::string tapAt;
  std::string window;
  bool showcase = false;
  bool profileShow = false;
  bool autoplay = false;
  long reactionMs = 0;
  double missRate = 0;
  long levels = 0;
  long tries = 0;
  std::string player;
  long timingSdMs = 0;
  std::string aim;
  long startLevel = 0;
  bool duel = false;
  std::string roomServer;
};

// The parser writes into raw through references and owns the options the pointers name. The object
// therefore has to stay in place and outlive the parse; Result is read from the same object
// afterwards.
struct CommandLine {
  CLI::App app{"Tarvolo: a casual 3D shooting game. Tap when the swinging gun points at the enemy.", "tarvolo"};
  RawOptions raw;
  CLI::Option* seed = nullptr;
  CLI::Option* dataDir = nullptr;
  CLI::Option* frames = nullptr;
  CLI::Option* screenshot = nullptr;
  CLI::Option* levels = nullptr;
  CLI::Option* tries = nullptr;
  CLI::Option* player = nullptr;
  CLI::Option* timingSdMs = nullptr;
  CLI::Option* aim = nullptr;
  CLI::Option* startLevel = nullptr;
  CLI::Option* roomServer = nullptr;
  CLI::Option* window = nullptr;

  CommandLine() {
    app.set_version_flag("--version", "tarvolo " TARVOLO_VERSION);
    // Kept in a local because later options name it in needs or excludes, which take an option
    // that already exists. For the same reason --tap-at is added before --autoplay, and --autoplay
    // before the options that depend on it.
    CLI::Option* headless = app.add_flag("--headless", raw.headless,
                                         "Run without window, audio or GPU at a fixed 1/60 s per frame; "
                                         "print a JSON summary on stdout at the end");
    seed = app.add_option("--seed", raw.seed, "Seed of the random generator (a run is repeatable for a given seed)")
               ->check(kDigitsOnly);
    dataDir = app.add_option("--data-dir", raw.dataDir,
                             "Keep save data and settings under DIR instead of the XDG folders")
                  ->type_name("DIR");
    // 0 is allowed, and Result keeps it apart from a missing --frames.
    frames = app.add_option("--frames", raw.frames,
                            "Stop after N frames (headless default: " + std::to_string(kDefaultHeadlessFrames) +
                                "; with --autoplay " + std::to_string(kDefaultAutoplayFrames) + ")")
                 ->type_name("N")
                 ->check(CLI::Range(0L, kMostFrames));
    screenshot = app.add_option("--screenshot", raw.screenshot,
                                "Run N frames (--frames, default " + std::to_string(kDefaultScreenshotFrames) +
                                    ") in the window at a fixed 1/60 s and save the last one as a PNG FILE")
                     ->type_name("FILE");
    CLI::Option* tapAt = app.add_option("--tap-at", raw.tapAt,
                   "Tap by itself at these frames, at the screen's centre or at X,Y pixels from the bottom left")
        ->type_name("F[@X,Y],...")
        ->check(kTapList);
    window = app.add_option("--window", raw.window, "Open the window at this size in screen points (default 450x800)")
                 ->type_name("WxH")
                 ->check(kWindowSize)
                 ->excludes(headless);
    CLI::App* profile = app.add_subcommand("profile", "The stored profile");
    // Exactly one subcommand must follow, so "tarvolo profile" alone is an error.
    profile->require_subcommand(1);
    profile->fallthrough();  // --data-dir and --seed may follow the subcommand
    // "show" has no value to store, so its callback sets the flag that main tests before it looks
    // at --headless.
    profile->add_subcommand("show", "Print the profile as the game reads it, as JSON (reads only)")
        ->fallthrough()
        ->callback([this] { raw.profileShow = true; });
    // The bot and a scripted tap list cannot be combined. --headless is not required here, since
    // the bot can play in the window too.
    CLI::Option* autoplay = app.add_flag(
        "--autoplay", raw.autoplay,
        "A bot plays the levels (in the window, or with --headless), tapping when the muzzle's ray meets the head")
        ->excludes(tapAt);
    app.add_option("--reaction-ms", raw.reactionMs, "Autoplay: milliseconds from the ray meeting the head to the tap")
        ->type_name("N")
        ->check(CLI::Range(0L, kMostReactionMs))
        ->needs(autoplay);
    app.add_option("--miss-rate", raw.missRate, "Autoplay: share of shots (0 to 1) fired on purpose to miss")
        ->type_name("P")
        ->check(CLI::Range(0.0, 1.0))
        ->needs(autoplay);
    // At least 1, because StepUntilDone would meet a limit of 0 after its first frame.
    levels = app.add_option("--levels", raw.levels, "Autoplay: stop after N levels have ended, cleared or lost")
                 ->type_name("N")
                 ->check(CLI::Range(1L, kMostFrames))
                 ->needs(autoplay)
                 ->needs(headless);
    // Excludes --levels because RunHeadless puts both numbers into the same limit.
    tries = app.add_option("--tries", raw.tries,
                           "Autoplay: play one level, replaying it after a game over, until it is cleared or N "
                           "tries have ended")
                ->type_name("N")
                ->check(CLI::Range(1L, kMostFrames))
                ->needs(autoplay)
                ->needs(headless)
                ->excludes(levels);
    // Other names are refused here, so a mistyped player does not silently become the default
    // settings in AutoplaySettingsOf.
    player = app.add_option("--player", raw.player,
                            "Autoplay: the player the bot plays as: perfect (taps at the best moment, at the head), "
                            "good (at the head, timing error of 20 ms) or casual (at the chest, 45 ms)")
                 ->check(CLI::IsMember({"perfect", "good", "casual"}))
                 ->needs(autoplay);
    timingSdMs = app.add_option("--timing-sd-ms", raw.timingSdMs,
                                "Autoplay: standard deviation of the bot's timing error in milliseconds "
                                "(in place of the player's)")
                     ->type_name("N")
                     ->check(CLI::Range(0L, kMostReactionMs))
                     ->needs(autoplay);
    aim = app.add_option("--aim", raw.aim, "Autoplay: where the bot aims, head or chest (in place of the player's)")
              ->check(CLI::IsMember({"head", "chest"}))
              ->needs(autoplay);
    startLevel = app.add_option("--start-level", raw.startLevel,
                                "Autoplay: start from a profile that has come to level N (in a data folder "
                                "without a profile)")
                     ->type_name("N")
                     ->check(CLI::Range(1L, kMostLevel))
                     ->needs(autoplay)
                     ->needs(headless);
    app.add_flag("--duel", raw.duel,
                 "Autoplay: press DUEL and PLAY, play one duel to its end and come back home; the summary "
                 "tells the result")
        ->needs(autoplay)
        ->needs(headless);
    // It does not need --duel or --headless, because the engine of a windowed game can be pointed
    // at another server as well.
    roomServer = app.add_option("--room-server", raw.roomServer,
                                "The duel's room server, in place of the settings' (on 127.0.0.1 a game serves "
                                "rooms itself when nothing answers there)")
                     ->type_name("HOST:PORT")
                     ->check(kRoomServer);
    app.add_flag("--showcase", raw.showcase, "Show the renderer's showcase scene (every shape, light, effect and UI element)");
  }

  Options Result() const {
    Options options;
    options.headless = raw.headless;
    // The count tells "given" from "left at the default": --seed 0 yields a seed of 0, while no
    // --seed leaves the field empty and ChooseSeed draws one. The optional fields below follow the
    // same rule.
    if (seed->count() > 0) options.seed = raw.seed;
    if (dataDir->count() > 0) options.dataDir = raw.dataDir;
    if (frames->count() > 0) options.frames = raw.frames;
    if (screenshot->count() > 0) options.screenshot = raw.screenshot;
    // Without --tap-at the text is empty and parses to an empty list. A malformed list was already
    // refused by the check, so the fallback serves just to unwrap the optional.
    options.tapAt = ParseTapList(raw.tapAt).value_or(std::vector<ScriptedTapAt>{});
    if (window->count() > 0) options.windowSize = ParseWindowSize(raw.window);
    options.showcase = raw.showcase;
    options.profileShow = raw.profileShow;
    options.autoplay = raw.autoplay;
    // Reaction time and miss rate are copied without asking the count, so 0 means the same as not
    // given.
    options.reactionMs = raw.reactionMs;
    options.missRate = raw.missRate;
    if (levels->count() > 0) options.levels = raw.levels;
    if (tries->count() > 0) options.tries = raw.tries;
    if (player->count() > 0) options.player = raw.player;
    if (timingSdMs->count() > 0) options.timingSdMs = raw.timingSdMs;
    if (aim->count() > 0) options.aim = raw.aim;
    if (startLevel->count() > 0) options.startLevel = raw.startLevel;
    options.duel = raw.duel;
    // The check ran the same parser, so a given address has a value here.
    if (roomServer->count() > 0) options.roomServer = ParseRoomServer(raw.roomServer);
    return options;
  }
};

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CommandLine commandLine;
  // CLI11 also throws for --help and --version. Its exit prints those to out and returns 0, and
  // prints real errors to err with a nonzero code. A set exit code tells main to stop; after a
  // normal parse it stays empty.
  try {
    commandLine.app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return {{}, commandLine.app.exit(error, out, err)};
  }
  return {commandLine.Result(), std::nullopt};
}

// "30,45@100,200" splits into "30", "45@100" and "200". The first is a tap at frame 30 with no
// position; the second gives frame 45 and x 100, and takes "200" as its y. One bad item refuses
// the whole list.
std::optional<std::vector<ScriptedTapAt>> ParseTapList(const std::string& text) {
  std::vector<ScriptedTapAt> taps;
  std::istringstream items(text);
  // The item must be used up by the number: "12" passes, "12a" and an empty item fail. The value's
  // type is generic because frames and coordinates are both read with it.
  auto number = [](const std::string& item, auto& value) {
    std::istringstream in(item);
    return static_cast<bool>(in >> value) && in.peek() == std::char_traits<char>::eof();
  };
  // A tap with a position takes two items: "F@X" and then "Y".
  for (std::string item; std::getline(items, item, ',');) {
    ScriptedTapAt tap;
    const std::size_t at = item.find('@');
    // Without an '@' the position is npos and substr takes the whole item as the frame. Frame 0
    // and negative frames are refused.
    if (!number(item.substr(0, at), tap.frame) || tap.frame < 1) return std::nullopt;
    if (at != std::string::npos) {
      std::pair<float, float> position;
      std::string y;
      // Reading y from the same stream moves the loop past it, so it is not taken for another
      // frame. "45@100" at the end of the list has no y left to read and is refused.
      if (!number(item.substr(at + 1), position.first) || !std::getline(items, y, ',') || !number(y, position.second))
        return std::nullopt;
      tap.position = position;
    }
    taps.push_back(tap);
  }
  return taps;
}

std::optional<RoomServerAddress> ParseRoomServer(const std::string& text) {
  // The last colon separates the port, so a host may contain colons itself: "::1:7000" gives host
  // "::1" and port 7000. An empty host is refused.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  const std::string port = text.substr(colon + 1);
  // At most five digits keeps the number at 99999 or below, so stol cannot overflow. Signs and
  // spaces are refused as well. "70000" passes here and falls to the range test below, which also
  // makes the narrowing to 16 bits lossless.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const long number = std::stol(port);
  if (number < 1 || number > 65535) return std::nullopt;
  return RoomServerAddress{text.substr(0, colon), static_cast<std::uint16_t>(number)};
}

// Builds the options afresh and parses nothing, so the text does not depend on an earlier command
// line.
std::string HelpText() { return CommandLine().app.help(); }

}  // namespace tarvolo
