/*
 * Looks up or computes the numbers behind a level's score, coin flights, requirements and
 * countdown, keeping no state between calls. Below level 200 a requirement comes from fixed
 * tables; from there on it comes from a schedule the caller holds and replaces with the advanced
 * copy.
 */
#include "level/scoring_tables.h"

#include <algorithm>
#include <cstdio>

namespace tarvolo {

namespace {

constexpr std::array<int, 4> kOrdinaryMultiplier = {1, 2, 3, 4};
constexpr std::array<int, 4> kBossMultiplier = {1, 2, 4, 6};

struct CoinSize {
  int upTo;
  int coinValue;
};
// Must stay in ascending order of upTo, since the first size that fits is taken.
constexpr std::array<CoinSize, 4> kCoinSizes = {{{100, 1}, {250, 5}, {1000, 25}, {5000, 100}}};
constexpr int kLargestCoin = 200;

// Offsets of the start points from the canvas centre, and of the end points from the top
// right (the coin counter) or the top centre.
constexpr Vector2 kAdvertStartOffset{-113, 0};
constexpr Vector2 kSecondAdvertStartOffset{-171.5f, 359};
constexpr Vector2 kCounterFromTopRight{-149, -75};
constexpr float kTopCentreDrop = -75;
constexpr int kFirstTopCentreType = 4;

constexpr int kScheduledFrom = 200;

template <std::size_t N>
const std::pair<int, int>* FindLevel(const std::array<std::pair<int, int>, N>& table, int level) {
  const auto found = std::find_if(table.begin(), table.end(), [level](const auto& entry) { return entry.first == level; });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

int ScoreMultiplier(int headShotRun, bool boss) {
  const auto& table = boss ? kBossMultiplier : kOrdinaryMultiplier;
  // The clamp keeps the index inside the four entries, so a run of 7 against a boss scores 6 and a
  // negative run scores 1.
  return table[static_cast<std::size_t>(std::clamp(headShotRun, 0, 3))];
}

CoinFlight CoinFlightFor(int coinNumber) {
  for (const CoinSize& size : kCoinSizes) {
    // Integer division drops the rest: 100 flies as 100 coins of 1, but 101 as 20 coins of 5 with
    // 1 left over. The max turns a negative credit into no coins.
    if (coinNumber <= size.upTo) return {std::max(coinNumber / size.coinValue, 0), size.coinValue};
  }
  return {coinNumber / kLargestCoin, kLargestCoin};
}

Vector2 CoinFlightStart(int type, Vector2 canvasSize) {
  const Vector2 centre = canvasSize * 0.5f;
  if (type == 1) return centre + kAdvertStartOffset;
  if (type == 2) return centre + kSecondAdvertStartOffset;
  return centre;
}

Vector2 CoinFlightEnd(int type, Vector2 canvasSize) {
  // Measured from the lower left corner, so the negative drop lowers the point: a 1000 by 2000
  // canvas gives (500, 1925).
  if (type >= kFirstTopCentreType) return Vector2(canvasSize.x * 0.5f, canvasSize.y + kTopCentreDrop);
  return canvasSize + kCounterFromTopRight;
}

LevelRequirement RequirementForLevel(int level, const RequirementSchedule& schedule) {
  if (level < kScheduledFrom) {
    // Head shots are searched first, so a level listed in both tables would get that requirement.
    // The same order holds for the schedule below.
    if (const auto* headShots = FindLevel(kLevelHeadShot, level)) return {kHeadShotRequirement, headShots->second};
    if (const auto* seconds = FindLevel(kLevelCountdown, level)) return {kTimeLimitRequirement, seconds->second};
    return {};
  }
  if (level == schedule.headshotLevel) return {kHeadShotRequirement, schedule.headshotValue};
  if (level == schedule.timeoutLevel) return {kTimeLimitRequirement, schedule.timeoutValue};
  return {};
}

RequirementSchedule AdvanceRequirementSchedule(RequirementSchedule schedule, int newLevel, Random& random) {
  const int clearedLevel = newLevel - 1;
  // When both levels are due, only the head-shot one moves; the time limit waits for a later call.
  // With the head-shot level at 202, opening 203 moves it to 206 to 209.
  if (clearedLevel >= schedule.headshotLevel) {
    schedule.headshotLevel += random.Range(4, 8);
    // The base follows the level just drawn, not the one cleared, so this must come after the line
    // above.
    schedule.headshotValue = schedule.headshotLevel < 300 ? 10 : schedule.headshotLevel < 600 ? 11 : 12;
    schedule.headshotValue += random.Range(0, 3);
  } else if (clearedLevel >= schedule.timeoutLevel) {
    schedule.timeoutLevel += random.Range(4, 8);
    schedule.timeoutValue = schedule.timeoutLevel < 300 ? 45 : 48;
    schedule.timeoutValue += random.Range(0, 6);
  }
  return schedule;
}

std::string CountdownText(int seconds) {
  char text[16];
  // Minutes are padded to two digits but not capped: 6000 seconds reads "100:00".
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace tarvolo
