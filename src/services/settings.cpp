/*
 * Loads and saves the settings as one JSON object. A table pairs each text key with its Settings
 * member, and reading and writing both walk it; the advert flag and the port are handled beside
 * it. Loading starts from the defaults, lays over them what the document holds, and writes the
 * file again when it was missing or could not be read in full.
 */
#include "services/settings.h"

#include <array>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/file_quarantine.h"
#include "services/atomic_file.h"
#include "services/kept_json.h"

namespace tarvolo {

namespace {

struct TextSetting {
  const char* key;
  std::string Settings::*field;
};

// A row here is enough for a text setting to be both read and written. The key is the name in
// files already on disk, so renaming one leaves the old value unread.
constexpr std::array kTextSettings = {
    TextSetting{"remote_config_url", &Settings::remoteConfigUrl},
    TextSetting{"player_name", &Settings::playerName},
    TextSetting{"store_page_url", &Settings::storePageUrl},
    TextSetting{"leaderboard_best_score", &Settings::leaderboardBestScore},
    TextSetting{"leaderboard_top_level", &Settings::leaderboardTopLevel},
    TextSetting{"leaderboard_top_duel", &Settings::leaderboardTopDuel},
    TextSetting{"attribution_developer_key", &Settings::attributionDeveloperKey},
    TextSetting{"app_id", &Settings::appId},
    TextSetting{"room_server_host", &Settings::roomServerHost},
};
constexpr const char* kAdvertVideoReady = "advert_video_ready";
constexpr const char* kRoomServerPort = "room_server_port";

// False when a key holds a value of the wrong kind (its default stands, with a warning).
bool ReadSettings(const nlohmann::json& document, const std::filesystem::path& file, Settings& settings) {
  bool allRead = true;
  // Only notes the refusal and lets reading go on, so the good keys after a bad one are still kept
  // when the file is rewritten.
  const auto refuse = [&](const char* key, const char* expected) {
    spdlog::warn("settings {}: '{}' is not {}; the default stands", file.string(), key, expected);
    allRead = false;
  };
  for (const TextSetting& setting : kTextSettings) {
    if (!ReadField(document, setting.key, settings.*setting.field)) refuse(setting.key, "a text");
  }
  if (!ReadField(document, kAdvertVideoReady, settings.advertVideoReady)) refuse(kAdvertVideoReady, "true or false");
  if (auto found = document.find(kRoomServerPort); found != document.end()) {
    // The range is checked before narrowing to 16 bits, where 70000 would wrap to 4464. Negative
    // and fractional numbers are not of the unsigned kind, so they are refused as well.
    if (found->is_number_unsigned() && found->get<std::uint64_t>() <= 65535) settings.roomServerPort = found->get<std::uint16_t>();
    else refuse(kRoomServerPort, "a port number");
  }
  return allRead;
}

}  // namespace

// A file that is not the game's is set aside as it stands and a new one is written, holding
// what could be read and the defaults for the rest.
Settings LoadSettings(const std::filesystem::path& file) {
  Settings settings;
  std::error_code error;
  // Asked before the read, so that a missing file can be told from one that was there but gave no
  // document.
  const bool existed = std::filesystem::exists(file, error);
  const std::optional<nlohmann::json> document = ReadKeptJson(file);
  if (!existed) {
    if (SaveSettings(settings, file)) spdlog::info("settings written with their defaults to {}", file.string());
    return settings;
  }
  if (document && document->is_object() && ReadSettings(*document, file, settings)) return settings;
  // An object gets this far only when ReadSettings refused a key, so the document's kind alone
  // picks the reason.
  if (document) MoveAside(file, document->is_object() ? "holds settings of the wrong kind" : "is not a JSON object");
  if (SaveSettings(settings, file)) spdlog::info("settings written anew to {}", file.string());
  return settings;
}

bool SaveSettings(const Settings& settings, const std::filesystem::path& file) {
  nlohmann::json document = nlohmann::json::object();
  for (const TextSetting& setting : kTextSettings) document[setting.key] = settings.*setting.field;
  document[kAdvertVideoReady] = settings.advertVideoReady;
  document[kRoomServerPort] = settings.roomServerPort;
  // With the default handler dump throws on text that is not valid UTF-8; replace writes a
  // substitute character instead.
  return WriteFileAtomically(file, document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace tarvolo
