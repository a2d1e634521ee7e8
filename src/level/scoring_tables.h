// The rules of a level's bookkeeping that read fixed tables: the head-shot multipliers of
// the score, the sizes of the coins a credit flies, where those coins fly from and to, the
// level requirements (head shots or a time limit) and their schedule from level 200. Pure
// functions of their arguments, so the level controller stays about sequencing.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "engine/math.h"
#include "engine/random.h"

namespace tarvolo {

/// The score of a hit multiplied by a run of `headShotRun` head shots (a run beyond three
/// counts as three).
int ScoreMultiplier(int headShotRun, bool boss);

/// How a credit of `coinNumber` coins flies: `coins` UI coins worth `coinValue` each. The
/// rest (coinNumber - coins * coinValue) is credited all the same.
struct CoinFlight {
  int coins = 0;
  int coinValue = 1;
};
CoinFlight CoinFlightFor(int coinNumber);

/// Where the flying coins of a credit of `type` start and end, in UI units from the lower
/// left corner of a canvas of `canvasSize`.
Vector2 CoinFlightStart(int type, Vector2 canvasSize);
Vector2 CoinFlightEnd(int type, Vector2 canvasSize);

/// Values of clearLevelMode.
inline constexpr int kNoRequirement = 0;
inline constexpr int kHeadShotRequirement = 1;
inline constexpr int kTimeLimitRequirement = 2;

/// Head shots needed before the boss, for levels below 200.
inline constexpr std::array<std::pair<int, int>, 34> kLevelHeadShot = {{
    {6, 3},     {13, 5},    {17, 6},    {23, 7},    {30, 7},    {40, 11},   {47, 10},   {55, 10},   {62, 12},
    {70, 11},   {72, 11},   {80, 11},   {87, 13},   {93, 12},   {95, 12},   {99, 13},   {105, 12},  {107, 11},
    {118, 12},  {123, 13},  {127, 12},  {133, 10},  {135, 12},  {145, 14},  {153, 13},  {160, 12},  {163, 12},
    {167, 12},  {175, 14},  {178, 13},  {180, 13},  {185, 13},  {193, 10},  {199, 14},
}};

/// Seconds to beat the ordinary enemies in, for levels below 200.
inline constexpr std::array<std::pair<int, int>, 38> kLevelCountdown = {{
    {9, 25},    {20, 23},   {27, 28},   {33, 30},   {37, 32},   {43, 35},   {45, 38},   {50, 36},   {52, 38},
    {58, 36},   {65, 40},   {67, 38},   {75, 36},   {77, 38},   {84, 40},   {90, 42},   {97, 39},   {102, 40},
    {109, 42},  {112, 39},  {114, 42},  {120, 41},  {125, 39},  {129, 42},  {137, 44},  {139, 42},  {142, 42},
    {148, 40},  {150, 44},  {155, 44},  {158, 42},  {170, 40},  {174, 44},  {182, 40},  {187, 44},  {189, 42},
    {195, 40},  {197, 44},
}};

/// From level 200 on the requirements come from the profile: the next head-shot level with
/// its count and the next time-limit level with its seconds.
struct RequirementSchedule {
  int headshotLevel = 202;
  int headshotValue = 11;
  int timeoutLevel = 205;
  int timeoutValue = 50;
};

struct LevelRequirement {
  int mode = kNoRequirement;
  /// Head shots (mode 1) or seconds (mode 2).
  int amount = 0;
};
LevelRequirement RequirementForLevel(int level, const RequirementSchedule& schedule);

/// The schedule after the clear that opened `newLevel`: at most one of its two levels moves
/// on, by 4 to 7 levels, with a new count or time drawn for it.
RequirementSchedule AdvanceRequirementSchedule(RequirementSchedule schedule, int newLevel, Random& random);

/// "01:05" for 65 seconds.
std::string CountdownText(int seconds);

}  // namespace tarvolo
