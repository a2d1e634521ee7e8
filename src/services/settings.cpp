#include "services/settings.h"

#include <array>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/text_resources.h"
#include "services/atomic_file.h"

namespace tarvolo {

namespace {

struct TextSetting {
  const char* key;
  std::string Settings::*field;
};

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

void ReadSettings(const nlohmann::json& document, const std::filesystem::path& file, Settings& settings) {
  for (const TextSetting& setting : kTextSettings) {
    auto found = document.find(setting.key);
    if (found == document.end()) continue;
    if (found->is_string()) settings.*setting.field = found->get<std::string>();
    else spdlog::warn("settings {}: '{}' is not a text; the default stands", file.string(), setting.key);
  }
  if (auto found = document.find(kAdvertVideoReady); found != document.end()) {
    if (found->is_boolean()) settings.advertVideoReady = found->get<bool>();
    else spdlog::warn("settings {}: '{}' is not true or false; the default stands", file.string(), kAdvertVideoReady);
  }
  if (auto found = document.find(kRoomServerPort); found != document.end()) {
    if (found->is_number_unsigned() && found->get<std::uint64_t>() <= 65535) settings.roomServerPort = found->get<std::uint16_t>();
    else spdlog::warn("settings {}: '{}' is not a port number; the default stands", file.string(), kRoomServerPort);
  }
}

}  // namespace

Settings LoadSettings(const std::filesystem::path& file) {
  Settings settings;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    if (SaveSettings(settings, file)) spdlog::info("settings written with their defaults to {}", file.string());
    return settings;
  }
  std::optional<std::string> text = ReadTextFile(file);
  nlohmann::json document = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!document.is_object()) {
    spdlog::error("settings {} are not a JSON object: the defaults are used", file.string());
    return settings;
  }
  ReadSettings(document, file, settings);
  return settings;
}

bool SaveSettings(const Settings& settings, const std::filesystem::path& file) {
  nlohmann::json document = nlohmann::json::object();
  for (const TextSetting& setting : kTextSettings) document[setting.key] = settings.*setting.field;
  document[kAdvertVideoReady] = settings.advertVideoReady;
  document[kRoomServerPort] = settings.roomServerPort;
  return WriteFileAtomically(file, document.dump(2) + "\n");
}

}  // namespace tarvolo
