// The desktop's leaderboards: the local player signs in with the name from the settings, and
// each board keeps every player's best score in a SQLite file under the data folder (a lower
// score never replaces a higher one, as on a leaderboard service). The leaderboard screen is
// our own overlay panel (LeaderboardScreen).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/object.h"
#include "services/leaderboard_screen.h"
#include "services/leaderboard_service.h"
#include "services/settings.h"

struct sqlite3;

namespace tarvolo {

class Engine;

inline constexpr const char* kLeaderboardsFileName = "leaderboards.db";

class SqliteLeaderboards : public LeaderboardService {
 public:
  /// How many of a board's best scores its screen lists.
  static constexpr int kShownScores = 10;

  /// `engine` is the one the screen opens in; it outlives this service. The settings give
  /// the player's name and the boards' identifiers.
  SqliteLeaderboards(Engine& engine, std::filesystem::path file, const Settings& settings);
  ~SqliteLeaderboards() override;
  SqliteLeaderboards(const SqliteLeaderboards&) = delete;
  SqliteLeaderboards& operator=(const SqliteLeaderboards&) = delete;

  /// Opens the scores file (creating it); a file that cannot be opened leaves the service
  /// without boards, and sign-in fails.
  void Activate() override;
  /// Succeeds with the settings' player name once the boards are open and a name is set.
  void SignIn(std::function<void(bool success, std::string displayName)> done) override;
  bool signedIn() const override { return signedIn_; }
  /// Keeps the score as the signed-in player's on the board when it is their best.
  void ReportScore(std::string_view boardId, std::int64_t score, std::function<void(bool success)> done) override;
  void ShowLeaderboard(std::string_view boardId) override;

  /// The board's best scores, highest first (players of equal scores by name).
  std::vector<BoardScore> TopScores(std::string_view boardId, int count) const;
  /// The screen open now, or nullptr.
  LeaderboardScreen* screen() const { return screen_.Get(); }

 private:
  /// The language key of the board's title; the identifier itself for a board we do not know.
  std::string TitleOf(std::string_view boardId) const;

  Engine& engine_;
  std::filesystem::path file_;
  Settings settings_;
  sqlite3* database_ = nullptr;
  bool signedIn_ = false;
  Handle<LeaderboardScreen> screen_;
};

}  // namespace tarvolo
