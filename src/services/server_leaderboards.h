// The desktop's leaderboards when a room server keeps the boards: every score is kept in the
// local boards at once (SqliteLeaderboards) and queued for the server, which a worker thread
// reaches in the background, signing in and sending what is pending whenever it answers. The
// screen shows the server's board as last fetched, and the local boards while the server has
// not been reached.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "services/board_sync.h"
#include "services/sqlite_leaderboards.h"

namespace tarvolo {

/// The `shown` rows the screen lists for a board from the server: its top, and when the player
/// ranks below those, the last top rows give way to the player and their neighbours.
std::vector<BoardScore> ScreenRowsOf(const BoardMessage& board, std::size_t shown);

class ServerLeaderboards : public LeaderboardService {
 public:
  ServerLeaderboards(Engine& engine, const std::filesystem::path& dataDir, const Settings& settings);
  ~ServerLeaderboards() override;

  void Activate() override;
  void SignIn(std::function<void(bool success, std::string displayName)> done) override;
  bool signedIn() const override { return local_.signedIn(); }
  void ReportScore(std::string_view boardId, std::int64_t score, std::function<void(bool success)> done) override;
  void ShowLeaderboard(std::string_view boardId) override;

 private:
  /// The server's number of the board, or nothing for a board it does not keep.
  std::optional<std::int32_t> KindOf(std::string_view boardId) const;
  void Work();

  Engine& engine_;
  Settings settings_;
  SqliteLeaderboards local_;
  BoardSync sync_;  // the worker's alone once it runs

  std::mutex mutex_;  // guards what follows
  std::condition_variable wake_;
  bool stopping_ = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> inbox_;  // scores for the worker
  std::map<std::int32_t, BoardMessage> fetched_;

  std::thread worker_;
};

}  // namespace tarvolo
