// What this installation of the game is told about the outside world: where the remote
// configuration lives, who the local player is, whether an advert video is ready, the store
// page, and the identifiers the outside services issued to this build. Read once at start-up
// from a small JSON file in the config folder; every key is optional.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvolo {

inline constexpr const char* kSettingsFileName = "settings.json";

/// The identifiers issued to this build, as the services issue them: 18 characters for a
/// leaderboard, 22 for the attribution developer key.
namespace issued_ids {
inline constexpr std::string_view kLeaderboardBestScore = "TVLB_best_score_01";
inline constexpr std::string_view kLeaderboardTopLevel = "TVLB_top_level_002";
inline constexpr std::string_view kLeaderboardTopDuel = "TVLB_top_duel_0003";
inline constexpr std::string_view kAttributionDeveloperKey = "tvDevKey8Qz3Lm5Wn7Rp2X";
inline constexpr std::string_view kApplicationId = "games.tarvolo.shooter";
static_assert(kLeaderboardBestScore.size() == 18 && kLeaderboardTopLevel.size() == 18 &&
              kLeaderboardTopDuel.size() == 18);
static_assert(kAttributionDeveloperKey.size() == 22);
}  // namespace issued_ids

/// The room server's UDP port, unless its command line or the settings say otherwise.
inline constexpr std::uint16_t kDefaultRoomServerPort = 47815;
/// The TCP port tarvolo-server serves the remote-configuration document on.
inline constexpr std::uint16_t kDefaultConfigPort = 47816;

struct Settings {
  /// The remote configuration document (file://, http:// or https://); empty: none.
  std::string remoteConfigUrl;
  /// The name the local player signs in to the leaderboards with; empty: no sign-in.
  std::string playerName = "Player";
  /// Whether the advertising side has a rewarded video ready to show.
  bool advertVideoReady = true;
  /// Opened by the rate-us button.
  std::string storePageUrl = "https://tarvolo.games/store";

  /// Leaderboard identifiers: best score, level reached, duel score.
  std::string leaderboardBestScore{issued_ids::kLeaderboardBestScore};
  std::string leaderboardTopLevel{issued_ids::kLeaderboardTopLevel};
  std::string leaderboardTopDuel{issued_ids::kLeaderboardTopDuel};
  /// The attribution service's developer key and our application identifier.
  std::string attributionDeveloperKey{issued_ids::kAttributionDeveloperKey};
  std::string appId{issued_ids::kApplicationId};

  /// The duel's room server. On the loopback address the game serves rooms itself when no
  /// server holds the port.
  std::string roomServerHost = "127.0.0.1";
  std::uint16_t roomServerPort = kDefaultRoomServerPort;
};

/// The settings in `file`. A missing file is written with the defaults, so the keys are there
/// to edit; a file that is not a JSON object, or a key of the wrong kind, is logged and the
/// defaults stand in for what could not be read.
Settings LoadSettings(const std::filesystem::path& file);

/// Writes every setting to `file` (folders above it are created); false when it cannot.
bool SaveSettings(const Settings& settings, const std::filesystem::path& file);

}  // namespace tarvolo
