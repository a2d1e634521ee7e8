/*
 * Small stateless helpers that turn room data and duel results into plain values.
 */
#include "duel/duel_rules.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarvolo {

namespace {

bool ParseWhole(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it can't use, so "5x" parses as 5 and is refused by
  // the end check.
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::map<int, int> ParseBossPlan(std::string_view plan) {
  std::map<int, int> bosses;
  while (!plan.empty()) {
    const std::size_t comma = plan.find(',');
    const std::string_view piece = plan.substr(0, comma);
    plan = comma == std::string_view::npos ? std::string_view() : plan.substr(comma + 1);
    const std::size_t colon = piece.find(':');
    if (colon == std::string_view::npos || piece.find(':', colon + 1) != std::string_view::npos) continue;
    int index = 0;
    int type = 0;
    // A repeated index keeps its last type: "5:2,5:1" gives 5 -> 1.
    if (ParseWhole(piece.substr(0, colon), index) && ParseWhole(piece.substr(colon + 1), type)) bosses[index] = type;
  }
  return bosses;
}

Vector3 DuelStartSpot(bool isMaster, int sides) { return (isMaster == (sides == 1)) ? kDuelSpotA : kDuelSpotB; }

std::string WaitingClockLabel(int seconds) {
  char label[16];
  std::snprintf(label, sizeof label, "%02d:%02d", seconds / 60, seconds % 60);
  return label;
}

// nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2, 3.5 gives 4.
int RoundHalfToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

int DuelWinPoints(int streak, int winType) {
  constexpr int kGateWin = 2;
  // The streak is held between 1 and 3, so a streak of 5 won at the gate gives 3 + 1 = 4.
  const int points = streak >= 3 ? 3 : (streak < 1 ? 1 : streak);
  return points + (winType == kGateWin ? 1 : 0);
}

}  // namespace tarvolo
