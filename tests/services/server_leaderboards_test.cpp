/*
 * Checks how a leaderboard screen of ten rows is filled from a message that holds the top ranks
 * and the ranks around the player. A board built for a given size and rank goes through
 * ScreenRowsOf, and the ranks that come out are compared with a written list.
 */
#include <gtest/gtest.h>

#include "services/server_leaderboards.h"

namespace tarvolo {
namespace {

// A board of `players` players, player r at rank r with score 1000 - r; the asking one at `rank`.
BoardMessage BoardOf(int players, int rank) {
  BoardMessage board;
  for (int r = 1; r <= std::min(players, static_cast<int>(kBoardTopCount)); ++r)
    board.top.push_back({r, r, "p" + std::to_string(r), 1000 - r});
  board.playerRank = rank;
  // Rank 0 stands for a player on no board and gives no neighbours; the bounds keep the range
  // inside 1 to players.
  for (int r = std::max(1, rank - kBoardNeighbours); rank > 0 && r <= std::min(players, rank + kBoardNeighbours); ++r)
    board.around.push_back({r, r, "p" + std::to_string(r), 1000 - r});
  return board;
}

std::vector<int> RanksOf(const std::vector<BoardScore>& rows) {
  std::vector<int> ranks;
  for (const BoardScore& row : rows) ranks.push_back(row.rank);
  return ranks;
}

TEST(ScreenRows, ShowTheTopAndThePlayersNeighbourhoodWhenThePlayerRanksBelowIt) {
  struct Case {
    const char* what;
    int players;
    int rank;
    std::vector<int> ranks;
  };
  // Below the top ten, up to two ranks on either side of the player are shown and the top fills
  // the rest: rank 240 takes five rows and leaves five, while the last rank, 300, takes three and
  // leaves seven.
  const Case cases[] = {
      {"a short board", 3, 2, {1, 2, 3}},
      {"the player in the top rows", 50, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"the player on no board", 50, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"the player far down", 500, 240, {1, 2, 3, 4, 5, 238, 239, 240, 241, 242}},
      {"the player last", 300, 300, {1, 2, 3, 4, 5, 6, 7, 298, 299, 300}},
      {"the player just below the top rows", 50, 11, {1, 2, 3, 4, 5, 9, 10, 11, 12, 13}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RanksOf(ScreenRowsOf(BoardOf(c.players, c.rank), 10)), c.ranks) << c.what;
  }
}

}  // namespace
}  // namespace tarvolo
