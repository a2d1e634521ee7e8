/*
 * Works out the map, the boss entry and wanted-list completion from the new level number, drawing
 * at random only past the fixed cases.
 */
#include "level/level_end_rules.h"

#include "engine/random.h"
#include "level/level_tables.h"

namespace tarvolo {

namespace {
constexpr int kWantedGroupLength = 5;
constexpr int kLastFixedGroupStart = 11;
}  // namespace

int MapIdForNewLevel(int newLevel, Random& random) {
  // Levels start at 1, so level 1 reads entry 0; level 0 or below gets a drawn map.
  const bool listed = newLevel >= 1 && newLevel <= static_cast<int>(kListMapIdByLevel.size());
  const int map = listed ? kListMapIdByLevel[static_cast<std::size_t>(newLevel - 1)]
                         : random.Range(kDrawnMapFirst, kDrawnMapLast + 1);
  return map > kDrawnMapLast ? kFallbackMap : map;
}

// Must follow the same rules as MapIdForNewLevel, or its answer would miss maps that can come up.
std::vector<int> MapIdsPossibleForNewLevel(int newLevel) {
  const bool listed = newLevel >= 1 && newLevel <= static_cast<int>(kListMapIdByLevel.size());
  if (listed) {
    const int map = kListMapIdByLevel[static_cast<std::size_t>(newLevel - 1)];
    return {map > kDrawnMapLast ? kFallbackMap : map};
  }
  std::vector<int> maps;
  for (int map = kDrawnMapFirst; map <= kDrawnMapLast; ++map) maps.push_back(map);
  return maps;
}

int BossAppearTypeForNewLevel(int newLevel, Random& random) {
  if (newLevel <= kFixedBossTypesUpTo) return newLevel;
  return random.Range(1, kBossTypeCount + 1);
}

bool CompletesWantedList(int newLevel) {
  if (newLevel == 4 || newLevel == 7 || newLevel == kLastFixedGroupStart) return true;
  // 16 passes as 15 % 5 is 0, and so does 21; 12 to 15 fail.
  return newLevel > kLastFixedGroupStart && (newLevel - 1) % kWantedGroupLength == 0;
}

}  // namespace tarvolo
