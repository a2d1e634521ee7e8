// The duel's fixed numbers and small rules that need no scene: the boss plan's text, the start
// spots, the waiting clock's label and the points a win is worth.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace tarvolo {

inline constexpr Vector3 kDuelSpotA{1.74f, 1.25f, -3.86f};
inline constexpr Vector3 kDuelSpotB{4.4f, 1.25f, -2.15f};
inline constexpr Vector3 kDuelStartEuler{0, 137.39f, 0};

/// Camera background of duel maps 1 to 6, as red, green, blue bytes.
inline constexpr std::array<std::array<int, 3>, 6> kDuelMapColors = {
    {{29, 53, 55}, {72, 45, 35}, {118, 18, 47}, {79, 36, 60}, {35, 44, 60}, {29, 80, 58}}};

/// Enemy index -> enemy type, from the room's boss plan "5:2,14:2". Pieces that are not two
/// whole numbers joined by ":" are skipped.
std::map<int, int> ParseBossPlan(std::string_view plan);

/// Where the local character starts: the master takes spot A when `sides` is 1, the guest spot A
/// when it is not.
Vector3 DuelStartSpot(bool isMaster, int sides);

/// "mm:ss" of a whole number of seconds.
std::string WaitingClockLabel(int seconds);

/// Whole seconds of the waiting clock: rounded to the nearest, halves to even.
int RoundHalfToEven(float value);

/// Duel leaderboard points of a win that made the winning streak `streak` long; a win at the
/// gate (winType 2) is worth one more.
int DuelWinPoints(int streak, int winType);

}  // namespace tarvolo
