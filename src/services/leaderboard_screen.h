// The leaderboard screen of the desktop's leaderboards: an overlay panel with a board's
// title and its best scores (rank, player, score), the local player's row picked out, and a
// close button.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace tarvolo {

class Engine;
class Transform;

struct BoardScore {
  std::string player;
  std::int64_t score = 0;
  /// The place on the board; 0: its place in the list shown.
  int rank = 0;
  bool operator==(const BoardScore&) const = default;
};

class LeaderboardScreen : public Component {
  TARVOLO_COMPONENT(LeaderboardScreen)

 public:
  bool wantsUpdates() const override { return false; }

  /// Builds the screen over the active scene; `scores` are listed in their order.
  static LeaderboardScreen* Open(Engine& engine, std::string title, const std::vector<BoardScore>& scores,
                                 std::string_view localPlayer);
  /// The close button.
  void OnClickClose();

 private:
  void Build(std::string title, const std::vector<BoardScore>& scores, std::string_view localPlayer);
  void AddRow(Transform& card, int row, int rank, const BoardScore& entry, bool isLocalPlayer);
};

}  // namespace tarvolo
