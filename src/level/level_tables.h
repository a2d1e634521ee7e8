// The level's fixed tables and the rules that read them: enemies per level, maps and their
// colours, the wanted lists of bosses, aiming speeds, the camera fit and the gun sounds.
// Pure functions of their arguments (and of the random generator they are given), so the
// level controller stays about sequencing and the rules can be checked on their own.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"

namespace tarvolo {

/// Enemy template numbers the roster draws from; an id listed twice comes twice as often.
inline constexpr std::array<int, 25> kListEnemyIdAll = {1, 2, 3, 4,  5, 6,  18, 8, 9, 10, 11, 12, 13,
                                                        14, 17, 2, 19, 4, 15, 7, 5, 16, 17, 18, 19};

/// The map of the next level, indexed by (new level - 1), for new levels below 52.
inline constexpr std::array<int, 51> kListMapIdByLevel = {
    0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 35, 40, 36, 39, 21, 28,
    22, 27, 23, 24, 25, 30, 26, 29, 31, 32, 37, 38, 33, 34, 17, 14, 19, 41, 42, 43, 44, 45, 46, 47, 48};

/// The map a level is played on: map 0 for level 1, else the stored "curr_map".
int MapIdForLevel(int level, int storedMap);
/// The camera background of a map (map 0 and map 1 share the first entry).
Color MapBackgroundColor(int mapId);

/// Ordinary enemies in a level.
int EnemyCountForLevel(int level);
/// Aiming speed at the start of a run of levels (before the first levels' own values).
float BaseGunSpeedForLevel(int level);

/// The run and aiming speeds one more cleared level brings: +0.64 run speed up to 11.2; the
/// aiming speed grows by its growth factor up to 2.0; the factor shrinks by 0.8 while > 0.02.
struct RunSpeeds {
  float speedMovePlayer = 8;
  float speedMoveGun = 1;
  float speedMoveGunAcce = 0.1f;
};
RunSpeeds GrowRunSpeeds(RunSpeeds speeds);

/// The orthographic size for a screen of aspect height / width, and whether the UI must
/// match the height (narrow screens).
struct CameraFit {
  float orthographicSize = 12;
  bool matchHeight = false;
};
CameraFit CameraFitForAspect(float heightOverWidth);

/// A new wanted list for a level: 3 to 5 boss ids.
std::vector<int> MakeWantedList(int level, Random& random);
/// The wanted list as stored: ids joined by "_".
std::string JoinWantedList(const std::vector<int>& bosses);
/// The stored text parsed back; pieces that are not numbers are left out.
std::vector<int> ParseWantedList(const std::string& text);
/// Which entry of its wanted list a level fights (clamped into the list).
int WantedListIndex(int level, int listLength);
/// The wanted-list progress bar's fill at a level.
float WantedListProgress(int level);

/// Index into the level controller's gun clips for a gun id (0 for an unknown gun).
int GunSoundIndex(int gunId);

/// "007" for 7: the three-digit numbers of resource paths.
std::string ThreeDigits(int number);

}  // namespace tarvolo
