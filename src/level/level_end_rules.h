// What a level clear decides for the level it opens: its map, its boss's way of entering,
// and whether the clear completes a wanted list.
#pragma once

#include <vector>

namespace tarvolo {

class Random;

/// Maps drawn for levels past the fixed list.
inline constexpr int kDrawnMapFirst = 9;
inline constexpr int kDrawnMapLast = 48;
/// A map number past the last map falls back to this one.
inline constexpr int kFallbackMap = 10;
inline constexpr int kFixedBossTypesUpTo = 3;
inline constexpr int kBossTypeCount = 5;

/// The map of `newLevel`: the fixed list below level 52, a drawn one from there on.
int MapIdForNewLevel(int newLevel, Random& random);
/// Every map MapIdForNewLevel may give `newLevel`: its listed one, or all the drawn ones.
std::vector<int> MapIdsPossibleForNewLevel(int newLevel);
/// The boss entry type of `newLevel`: the level itself up to 3, then drawn from 1 to 5.
int BossAppearTypeForNewLevel(int newLevel, Random& random);
/// Whether reaching `newLevel` completes a wanted list: 4, 7, 11, then 16, 21, 26, ...
bool CompletesWantedList(int newLevel);

}  // namespace tarvolo
