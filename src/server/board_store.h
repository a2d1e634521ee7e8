// The embedded server's leaderboards: players and their best scores in one SQLite file beside
// the server, so the boards outlive a restart. Every statement binds its values; nothing a peer
// sends becomes SQL.
#pragma once

#include <filesystem>
#include <memory>

#include "server/board_keeper.h"

struct sqlite3;

namespace tarvolo {

class BoardStore : public BoardKeeper {
 public:
  /// Opens (creating) the file; nullptr when it cannot be used as a boards database.
  static std::unique_ptr<BoardStore> Open(const std::filesystem::path& file, BoardBounds bounds = {});
  ~BoardStore() override;
  BoardStore(const BoardStore&) = delete;
  BoardStore& operator=(const BoardStore&) = delete;

  std::optional<PlayerCredentials> Register(std::string_view name) override;
  PostVerdict Post(const PostScoreMessage& post) override;
  BoardMessage Standings(std::int32_t board, std::int32_t playerId) override;

 private:
  BoardStore(sqlite3* database, BoardBounds bounds) : database_(database), bounds_(bounds) {}

  sqlite3* database_;
  BoardBounds bounds_;
};

}  // namespace tarvolo
