/*
 * Turns a level, map or gun number into a setting by table lookup or a chain of thresholds,
 * keeping no state between calls. The numbers count from 1 and the tables from 0, so a lookup
 * subtracts one, then clamps, wraps or rejects what falls outside. A wanted list passes through
 * several functions: MakeWantedList builds it, JoinWantedList and ParseWantedList turn it to text
 * and back, and WantedListIndex picks a level's entry. The level groups 1-3, 4-6, 7-10 and then
 * fives from 11 must agree between these and WantedListProgress.
 */
#include "level/level_tables.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tarvolo {

namespace {

// Entry 0 is level 1. EnemyCountForLevel takes over with fixed bands from level 31, so a longer
// table also needs its first threshold moved.
constexpr std::array<int, 30> kListEnemyNumberByLevelAll = {3, 4, 4, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 7,
                                                            8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9};

constexpr std::array<std::array<int, 3>, 48> kListMapColor = {{
    {104, 63, 50}, {159, 0, 143}, {118, 90, 53},  {56, 63, 103}, {118, 18, 47}, {18, 71, 118}, {79, 36, 60},
    {39, 65, 42},  {113, 18, 40}, {71, 103, 66},  {79, 30, 42},  {52, 91, 82},  {48, 38, 75},  {35, 70, 50},
    {94, 51, 20},  {94, 20, 94},  {42, 65, 17},   {23, 17, 65},  {67, 57, 54},  {35, 44, 60},  {72, 45, 35},
    {35, 72, 64},  {72, 0, 51},   {75, 52, 26},   {49, 67, 91},  {24, 58, 25},  {103, 22, 78}, {70, 60, 27},
    {40, 72, 67},  {87, 21, 44},  {9, 60, 10},    {65, 21, 65},  {0, 56, 85},   {128, 22, 51}, {42, 79, 79},
    {102, 43, 58}, {17, 40, 49},  {48, 61, 50},   {43, 47, 77},  {20, 78, 87},  {118, 90, 53}, {56, 63, 103},
    {118, 18, 47}, {18, 71, 118}, {79, 36, 60},   {79, 36, 60},  {113, 18, 40}, {71, 103, 66},
}};

// MakeWantedList reads a run of neighbours from here. Its longest reach is level 59, entries 58 to
// 62, which ends exactly on the last one.
constexpr std::array<int, 63> kListBossByLevel = {
    33, 31, 26, 27, 28, 29, 30, 25, 32, 24, 46, 34, 58, 59, 35, 53, 54, 36, 47, 37, 55, 38,
    39, 48, 49, 60, 40, 41, 50, 51, 52, 42, 56, 57, 43, 61, 62, 63, 44, 45, 1,  2,  3,  4,
    5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

// Read three at a time from level 60 on, beside two at a time from kListBossTrunk2. That gives 13
// trios and 12 pairs, so the same five bosses meet again after 156 levels. The lengths 39 and 24
// are repeated as moduli in MakeWantedList.
constexpr std::array<int, 39> kListBossTrunk1 = {9,  24, 46, 37, 7,  12, 47, 15, 35, 48, 45, 3,  26,
                                                 1,  33, 49, 39, 2,  6,  4,  44, 50, 28, 11, 51, 36,
                                                 55, 5,  13, 53, 29, 8,  22, 31, 54, 10, 21, 52, 42};

constexpr std::array<int, 24> kListBossTrunk2 = {40, 57, 18, 62, 3,  25, 16, 61, 34, 19, 59, 41,
                                                 56, 14, 60, 38, 20, 27, 17, 30, 32, 58, 43, 63};

/// (gun id - 1) -> index into the gun clips.
constexpr std::array<int, 60> kGunSoundDic = {1, 5, 0, 0, 6, 6, 5, 5, 0, 2, 2, 6, 2, 5, 2, 5, 5, 0, 0, 5,
                                              5, 5, 0, 4, 0, 4, 2, 0, 0, 0, 0, 0, 0, 4, 0, 0, 4, 0, 0, 2,
                                              5, 5, 6, 0, 1, 1, 4, 0, 0, 5, 4, 4, 1, 2, 1, 1, 6, 6, 6, 5};

struct LevelStep {
  int upToLevel;
  float value;
};
// Must stay sorted by upToLevel, because the first step that reaches the level wins.
constexpr std::array<LevelStep, 18> kBaseGunSpeed = {{{10, 1.0f},   {15, 1.1f},   {20, 1.15f}, {25, 1.17f},
                                                      {30, 1.19f},  {40, 1.21f},  {50, 1.22f}, {60, 1.23f},
                                                      {70, 1.24f},  {80, 1.25f},  {90, 1.26f}, {100, 1.27f},
                                                      {120, 1.28f}, {150, 1.29f}, {200, 1.3f}, {300, 1.31f},
                                                      {400, 1.32f}, {500, 1.33f}}};

}  // namespace

int MapIdForLevel(int level, int storedMap) { return level == 1 ? 0 : storedMap; }

// Map 1 reads entry 0 and map 48 the last entry, 47; higher ids keep the last colour.
Color MapBackgroundColor(int mapId) {
  const int entry = std::clamp(mapId - 1, 0, static_cast<int>(kListMapColor.size()) - 1);
  const auto& rgb = kListMapColor[static_cast<std::size_t>(entry)];
  return Color::FromBytes(rgb[0], rgb[1], rgb[2], 255);
}

int EnemyCountForLevel(int level) {
  if (level <= 30) return kListEnemyNumberByLevelAll[static_cast<std::size_t>(std::max(level, 1) - 1)];
  if (level <= 34) return 10;
  if (level <= 44) return 11;
  if (level <= 79) return 12;
  if (level <= 129) return 13;
  if (level <= 199) return 14;
  if (level <= 299) return 15;
  return 16;
}

// The bounds are inclusive: level 10 gives 1.0, level 11 gives 1.1, and levels above 500 fall
// through to 1.34.
float BaseGunSpeedForLevel(int level) {
  for (const LevelStep& step : kBaseGunSpeed) {
    if (level <= step.upToLevel) return step.value;
  }
  return 1.34f;
}

RunSpeeds GrowRunSpeeds(RunSpeeds speeds) {
  speeds.speedMovePlayer = std::min(speeds.speedMovePlayer + 0.64f, 11.2f);
  // Grows by the factor as it was before this call shrinks it. From the defaults the speed goes 1,
  // 1.1, 1.188 while the factor goes 0.1, 0.08, 0.064.
  speeds.speedMoveGun += speeds.speedMoveGun * speeds.speedMoveGunAcce;
  if (speeds.speedMoveGunAcce > 0.02f) speeds.speedMoveGunAcce *= 0.8f;
  speeds.speedMoveGun = std::min(speeds.speedMoveGun, 2.0f);
  return speeds;
}

// Limits are exclusive and tested from the widest screen up: 4:3 held upright (1.33) gets 12, 16:9
// (1.78) gets 12.5 and 18:9 (2.0) gets 13.
CameraFit CameraFitForAspect(float heightOverWidth) {
  if (heightOverWidth < 1.5f) return {12, true};
  if (heightOverWidth < 1.95f) return {12.5f, false};
  if (heightOverWidth < 2.05f) return {13, false};
  return {13.5f, false};
}

// The list starts at the given level's own boss, so it covers a whole group when made at the
// group's first level: level 4 yields 27, 28, 29 for levels 4, 5 and 6. Below level 60 the random
// generator is not touched.
std::vector<int> MakeWantedList(int level, Random& random) {
  auto fromLevelTable = [](int first, int count) {
    std::vector<int> bosses;
    for (int index = first; index < first + count; ++index) {
      bosses.push_back(kListBossByLevel[static_cast<std::size_t>(std::clamp(index, 0, 62))]);
    }
    return bosses;
  };
  if (level <= 6) return fromLevelTable(level - 1, 3);
  if (level <= 10) return fromLevelTable(level - 1, 4);
  if (level < 60) return fromLevelTable(level - 1, 5);

  // Level 60 gives m = 59, so the trio starts at 177 % 39 = 21 and the pair at 118 % 24 = 22:
  // bosses 50, 28, 11, 43 and 63 before shuffling.
  const std::size_t m = static_cast<std::size_t>(level - 1);
  std::vector<int> pool = {kListBossTrunk1[(3 * m) % 39], kListBossTrunk1[(3 * m + 1) % 39],
                           kListBossTrunk1[(3 * m + 2) % 39], kListBossTrunk2[(2 * m) % 24],
                           kListBossTrunk2[(2 * m + 1) % 24]};
  std::vector<int> shuffled;
  while (!pool.empty()) {
    // Range has to exclude its upper bound here, since an offset equal to the size would be the
    // end iterator, which can be neither read nor erased.
    const auto pick = pool.begin() + random.Range(0, static_cast<int>(pool.size()));
    shuffled.push_back(*pick);
    pool.erase(pick);
  }
  return shuffled;
}

std::string JoinWantedList(const std::vector<int>& bosses) {
  std::string text;
  for (int boss : bosses) {
    if (!text.empty()) text += '_';
    text += std::to_string(boss);
  }
  return text;
}

std::vector<int> ParseWantedList(const std::string& text) {
  std::vector<int> bosses;
  std::size_t start = 0;
  // The last piece sets end to the text's size, so start moves one past it and the loop stops.
  // Empty text makes one pass over an empty piece and yields an empty list.
  while (start <= text.size()) {
    std::size_t end = text.find('_', start);
    if (end == std::string::npos) end = text.size();
    int boss = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    // The whole piece must be a number that fits an int: "4_x_12a_7" gives 4 and 7.
    if (auto [ptr, error] = std::from_chars(first, last, boss); error == std::errc() && ptr == last && first != last) {
      bosses.push_back(boss);
    }
    start = end + 1;
  }
  return bosses;
}

// Level 14 with five entries gives 13 % 5 = 3, the fourth boss. An empty list also answers 0, so
// callers must check for emptiness before indexing.
int WantedListIndex(int level, int listLength) {
  if (listLength <= 0) return 0;
  int index = 0;
  if (level <= 3) index = level - 1;
  else if (level <= 6) index = level - 4;
  else if (level <= 10) index = level - 7;
  else index = (level - 1) % listLength;
  // A stored list shorter than its group (never written by this game) must not read past its end.
  return std::clamp(index, 0, listLength - 1);
}

// The fill counts the group's levels before this one: level 3 gives 2/3, level 10 gives 0.75, and
// level 11 starts again at 0.
float WantedListProgress(int level) {
  if (level < 4) return (level - 1) / 3.0f;
  if (level < 7) return (level - 4) / 3.0f;
  if (level <= 10) return (level - 7) * 0.25f;
  return ((level - 1) % 5) / 5.0f;
}

int GunSoundIndex(int gunId) {
  if (gunId < 1 || gunId > static_cast<int>(kGunSoundDic.size())) return 0;
  return kGunSoundDic[static_cast<std::size_t>(gunId - 1)];
}

std::string ThreeDigits(int number) {
  char digits[16];
  // Three is the least width, not a limit: 1234 stays "1234".
  std::snprintf(digits, sizeof digits, "%03d", number);
  return digits;
}

}  // namespace tarvolo
