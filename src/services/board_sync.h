// The game's side of the server's leaderboards, apart from threads and screens: the player's id
// and secret from the server, the post counter, and the scores not yet on the server, all kept in
// one file of the data folder so they outlive a run without network. Sync() talks to the server
// (blocking, bounded by its timeout); the service runs it off the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "server/board_keeper.h"
#include "server/room_protocol.h"

namespace tarvolo {

inline constexpr const char* kBoardAccountFileName = "leaderboard_account.json";

class BoardSync {
 public:
  BoardSync(std::filesystem::path file, std::string nickname, std::string gameVersion);

  /// Keeps the score as pending for the board when it beats what is pending there.
  void Keep(std::int32_t board, std::int32_t score);
  /// Signs in when the player has no id yet, sends every pending score and fetches the boards.
  /// False when the server could not be reached; what was not taken stays pending.
  /// `cancelled`, when given, ends every wait early (the game is closing).
  bool Sync(const std::string& host, std::uint16_t port, int timeoutMs, std::function<bool()> cancelled = {});

  const std::map<std::int32_t, std::int32_t>& pending() const { return pending_; }
  std::int32_t playerId() const { return player_ ? player_->playerId : 0; }
  /// The board as the server last sent it; nothing before the first sync that reached it.
  const std::optional<BoardMessage>& standings(std::int32_t board) const { return standings_.at(board); }

 private:
  void Load();
  void Save() const;
  /// Sends one pending score; false when the server gave no verdict (the score stays pending).
  bool SendPending(class BoardClient& client, std::int32_t board, std::int32_t score);

  std::filesystem::path file_;
  std::string nickname_;
  std::string gameVersion_;
  std::optional<PlayerCredentials> player_;
  std::int32_t counter_ = 0;
  std::map<std::int32_t, std::int32_t> pending_;  // board -> best score not yet on the server
  std::array<std::optional<BoardMessage>, kBoardKinds> standings_;
};

}  // namespace tarvolo
