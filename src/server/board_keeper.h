// What the room server asks of whatever keeps its leaderboards: players made at sign-in, posts
// checked against the player's secret and counter, and each board's standings. The embedded
// server keeps them in SQLite (BoardStore); a keeper shared by several servers fits the same seam.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/room_protocol.h"

namespace tarvolo {

/// The highest entry each board takes; a post above it cannot come from an honest game.
/// Best score: a level's score is a few thousand points at most (every enemy a boss head shot
/// at the triple multiplier); top level: the campaign's requirement schedule runs endlessly,
/// but no player clears more than this many; duel: points of one duel.
struct BoardBounds {
  std::array<std::int32_t, kBoardKinds> highest = {1'000'000, 100'000, 100'000};
};

struct PlayerCredentials {
  std::int32_t playerId = 0;
  std::string secret;
};

enum class PostVerdict { Accepted, UnknownPlayer, BadProof, Replayed, Impossible, TooMany, Unavailable };
/// The reason a refused post is given back with.
std::string_view ReasonOf(PostVerdict verdict);

class BoardKeeper {
 public:
  virtual ~BoardKeeper() = default;
  /// A new player of that (already cleaned) name, or nothing when none can be made now.
  virtual std::optional<PlayerCredentials> Register(std::string_view name) = 0;
  /// Checks the post's proof and counter, then keeps the score when it is the player's best.
  virtual PostVerdict Post(const PostScoreMessage& post) = 0;
  /// The board's top and the standing of `playerId` (0: nobody) on it.
  virtual BoardMessage Standings(std::int32_t board, std::int32_t playerId) = 0;
};

}  // namespace tarvolo
