// A client of the room server's leaderboards: one ENet connection that says hello, then asks one
// question at a time and waits, bounded in time, for its answer. The game's leaderboard service
// runs it off the main thread; the tests drive real server processes with it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/board_keeper.h"
#include "server/room_protocol.h"

struct _ENetHost;
struct _ENetPeer;

namespace tarvolo {

class BoardClient {
 public:
  BoardClient() = default;
  ~BoardClient();
  BoardClient(const BoardClient&) = delete;
  BoardClient& operator=(const BoardClient&) = delete;

  /// Connects and says hello; false when the server does not welcome us within `timeoutMs`.
  bool Connect(const std::string& host, std::uint16_t port, std::string gameVersion, int timeoutMs);
  bool connected() const { return peer_ != nullptr; }
  /// Asked while waiting; when it answers true the wait ends as if the server were silent.
  void SetCancel(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

  std::optional<PlayerCredentials> SignIn(const std::string& nickname);
  /// Signs and sends the post; the server's verdict, or nothing when it did not answer.
  std::optional<ScorePostedMessage> Post(const PlayerCredentials& player, std::int32_t board, std::int32_t score,
                                         std::int32_t counter);
  /// Sends a post exactly as given (tests send forged ones).
  std::optional<ScorePostedMessage> Send(const PostScoreMessage& post);
  std::optional<BoardMessage> Standings(std::int32_t board, std::int32_t playerId);

 private:
  /// Sends the message and waits for the first server message; nothing after the timeout or a drop.
  std::optional<ServerMessage> Ask(const ClientMessage& message);
  void Disconnect();
  bool Waiting(std::chrono::steady_clock::time_point deadline) const;

  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  int timeoutMs_ = 0;
  std::function<bool()> cancelled_;
};

}  // namespace tarvolo
