// The settings file as the game reads it at start-up: each setting is what the file says when
// it holds a value of the right kind, and its default otherwise; what was read is written and
// read back unchanged.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "services/settings.h"

using namespace tarvolo;

namespace {

// Ties a key in the file to its member in Settings, so one table drives both the check against the
// file and the comparison in Same. A text setting left out of the table is checked by neither.
struct TextSetting {
  const char* key;
  std::string Settings::*field;
};
const TextSetting kTexts[] = {
    {"remote_config_url", &Settings::remoteConfigUrl},
    {"player_name", &Settings::playerName},
    {"store_page_url", &Settings::storePageUrl},
    {"leaderboard_best_score", &Settings::leaderboardBestScore},
    {"leaderboard_top_level", &Settings::leaderboardTopLevel},
    {"leaderboard_top_duel", &Settings::leaderboardTopDuel},
    {"attribution_developer_key", &Settings::attributionDeveloperKey},
    {"app_id", &Settings::appId},
    {"room_server_host", &Settings::roomServerHost},
};

// The flag and the port are compared by hand, since the table's member pointers only fit strings.
bool Same(const Settings& a, const Settings& b) {
  for (const TextSetting& text : kTexts) {
    if (a.*text.field != b.*text.field) return false;
  }
  return a.advertVideoReady == b.advertVideoReady && a.roomServerPort == b.roomServerPort;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::EmptyFolder("settings") / kSettingsFileName;
  fuzz::WriteBytes(file, {data, size});
  const Settings loaded = LoadSettings(file);

  const Settings defaults;
  // With exceptions off, broken JSON gives a discarded value that is not an object, so every
  // setting is then expected at its default.
  const nlohmann::json document = nlohmann::json::parse(fuzz::AsText(data, size), nullptr, false);
  const bool isObject = document.is_object();
  for (const TextSetting& text : kTexts) {
    // contains comes first because reading a missing key of a const document is undefined. An
    // empty string still counts as given.
    const bool given = isObject && document.contains(text.key) && document[text.key].is_string();
    fuzz::Require(loaded.*text.field == (given ? document[text.key].get<std::string>() : defaults.*text.field),
                  "a text setting is the file's text, or its default");
  }
  // The type is tested before the value is read: -1 is not unsigned, 80.0 is a float and 70000 is
  // too large, so each must leave the default.
  const bool portGiven = isObject && document.contains("room_server_port") &&
                         document["room_server_port"].is_number_unsigned() &&
                         document["room_server_port"].get<std::uint64_t>() <= 65535;
  fuzz::Require(portGiven || loaded.roomServerPort == defaults.roomServerPort,
                "a port that is no port number leaves the default");
  const bool flagGiven = isObject && document.contains("advert_video_ready") && document["advert_video_ready"].is_boolean();
  fuzz::Require(flagGiven || loaded.advertVideoReady == defaults.advertVideoReady,
                "a flag that is not true or false leaves the default");

  // Saves over the input's own file, so the load below reads what SaveSettings wrote and not the
  // fuzzed bytes.
  fuzz::Require(SaveSettings(loaded, file), "the settings can be written");
  fuzz::Require(Same(LoadSettings(file), loaded), "written settings read back unchanged");
  return 0;
}
