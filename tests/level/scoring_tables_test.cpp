/*
 * Checks the pure rules behind scoring and bosses without building a level: how a credit splits
 * into flying coins, which requirement a level carries, how the schedule of later requirements
 * advances, and how boss health, shields, names and entry delays depend on a number. The tests are
 * tables of inputs and expected results, chosen largely around the values where a rule changes.
 * Only the schedule involves chance, so it is run over a fixed range of seeds.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random.h"
#include "level/boss_tables.h"
#include "level/scoring_tables.h"

namespace tarvolo {
namespace {

TEST(ScoringTables, CoinCreditsFlyInCoinsOfTheirSize) {
  struct Case {
    int credit, coins, coinValue;
  };
  // The coin size steps up just above 100 and 1000, and the count is rounded down: 255 / 25 gives
  // 10 coins, worth 250. The flight can therefore be worth less than the credit.
  const Case cases[] = {{0, 0, 1},      {50, 50, 1},    {100, 100, 1},  {101, 20, 5},     {255, 10, 25},
                        {300, 12, 25},  {1000, 40, 25}, {1001, 10, 100}, {5000, 50, 100}, {12000, 60, 200}};
  for (const Case& c : cases) {
    const CoinFlight flight = CoinFlightFor(c.credit);
    EXPECT_EQ(flight.coins, c.coins) << c.credit << " coins";
    EXPECT_EQ(flight.coinValue, c.coinValue) << c.credit << " coins";
  }
}

TEST(ScoringTables, CoinsFlyFromTheirPanelToTheCounter) {
  // Positions follow from the canvas size: (375, 667) is half of 750 x 1334, and the end height
  // 1259 lies 75 below the top edge.
  const Vector2 canvas(750, 1334);
  EXPECT_EQ(CoinFlightStart(1, canvas), Vector2(262, 667));
  EXPECT_EQ(CoinFlightStart(2, canvas), Vector2(203.5f, 1026));
  EXPECT_EQ(CoinFlightStart(3, canvas), Vector2(375, 667));
  EXPECT_EQ(CoinFlightEnd(3, canvas), Vector2(601, 1259)) << "the coin counter";
  EXPECT_EQ(CoinFlightEnd(4, canvas), Vector2(375, 1259)) << "the top centre";
}

TEST(ScoringTables, RequirementsComeFromTheTablesBelowLevelTwoHundredAndTheScheduleFromThere) {
  struct Case {
    int level, mode, amount;
  };
  // Level 199 still reads the tables. From 200 on only the schedule counts, and a default one
  // places a head shot level at 202 and a time limit at 205, leaving 200 and 206 without a
  // requirement.
  const Case cases[] = {{6, kHeadShotRequirement, 3},   {9, kTimeLimitRequirement, 25}, {199, kHeadShotRequirement, 14},
                        {7, kNoRequirement, 0},          {200, kNoRequirement, 0},        {202, kHeadShotRequirement, 11},
                        {205, kTimeLimitRequirement, 50}, {206, kNoRequirement, 0}};
  for (const Case& c : cases) {
    const LevelRequirement requirement = RequirementForLevel(c.level, RequirementSchedule{});
    EXPECT_EQ(requirement.mode, c.mode) << "level " << c.level;
    EXPECT_EQ(requirement.amount, c.amount) << "level " << c.level;
  }
  for (const auto& [level, count] : kLevelHeadShot) {
    EXPECT_EQ(RequirementForLevel(level, {}).mode, kHeadShotRequirement) << "no level is in both tables: " << level;
  }
}

TEST(ScoringTables, TheCountdownShowsMinutesAndSeconds) {
  EXPECT_EQ(CountdownText(25), "00:25");
  EXPECT_EQ(CountdownText(65), "01:05");
  EXPECT_EQ(CountdownText(0), "00:00");
}

TEST(ScoringTables, OneOfTheScheduledLevelsMovesOnAtEachClearThatPassesIt) {
  struct Case {
    RequirementSchedule before;
    int newLevel;
    bool headShotMoves, timeoutMoves;
    int valueLeast, valueMost;
  };
  // The first four numbers are the head shot level and value, then the time limit level and value.
  // An entry moves only when the newly opened level is beyond it: 202 moves at 203 but not at 202.
  // When both are passed at once, only the head shot entry moves.
  const Case cases[] = {
      {{202, 11, 205, 50}, 203, true, false, 10, 12},
      {{207, 11, 205, 50}, 206, false, true, 45, 50},
      {{202, 11, 205, 50}, 202, false, false, 0, 0},
      {{302, 11, 305, 50}, 303, true, false, 11, 13},
      {{598, 11, 605, 50}, 599, true, false, 11, 14} /* 602 to 605: 12 or more from 600 */,
      {{802, 11, 305, 50}, 306, false, true, 48, 53},
      {{202, 11, 202, 50}, 203, true, false, 10, 12} /* never both */,
  };
  for (const Case& c : cases) {
    std::set<int> steps;
    // The seeds are fixed, so the outcome repeats, and sixty draws give each possible step room to
    // appear. The set comparison after the loop then catches a missing step as well as one outside
    // 4 to 7.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      Random random(seed);
      const RequirementSchedule after = AdvanceRequirementSchedule(c.before, c.newLevel, random);
      if (c.headShotMoves) {
        steps.insert(after.headshotLevel - c.before.headshotLevel);
        EXPECT_GE(after.headshotValue, c.valueLeast);
        EXPECT_LE(after.headshotValue, c.valueMost);
        // This narrows the 598 case, whose listed minimum is 11: its next level is 602 at the
        // earliest, so the value must be at least 12.
        if (after.headshotLevel >= 600) {
          EXPECT_GE(after.headshotValue, 12);
        }
      } else {
        EXPECT_EQ(after.headshotLevel, c.before.headshotLevel);
        EXPECT_EQ(after.headshotValue, c.before.headshotValue);
      }
      if (c.timeoutMoves) {
        steps.insert(after.timeoutLevel - c.before.timeoutLevel);
        EXPECT_GE(after.timeoutValue, c.valueLeast);
        EXPECT_LE(after.timeoutValue, c.valueMost);
      } else {
        EXPECT_EQ(after.timeoutLevel, c.before.timeoutLevel);
        EXPECT_EQ(after.timeoutValue, c.before.timeoutValue);
      }
    }
    if (c.headShotMoves || c.timeoutMoves) {
      EXPECT_EQ(steps, (std::set<int>{4, 5, 6, 7})) << "clear opening " << c.newLevel;
    }
  }
}

TEST(BossTables, HealthGrowsWithTheLevel) {
  // With a base of 120, level 1 gives half (60), level 2 three quarters (90), levels 5 and 9 the
  // base itself, and level 1000 2.4 times the base (288).
  const std::pair<int, int> cases[] = {{1, 60},   {2, 90},   {5, 120},  {9, 120},  {10, 150},  {15, 174},
                                       {30, 192}, {70, 204}, {200, 240}, {749, 264}, {999, 276}, {1000, 288}};
  for (auto [level, hp] : cases) EXPECT_EQ(ScaledBossHealth(120, level), hp) << "level " << level;
  EXPECT_EQ(ScaledBossHealth(61, 1), 31) << "rounded to the nearest";
}

TEST(BossTables, ShieldsByLevel) {
  // Shields do not rise steadily with the level: 135 has two but 140 one, and 364 has two but 365
  // none. Values between the listed levels cannot be inferred from their neighbours.
  const std::pair<int, int> cases[] = {{25, 0},  {30, 1},  {35, 0},  {120, 1}, {135, 2}, {140, 1}, {250, 1},
                                       {300, 3}, {330, 2}, {340, 1}, {352, 1}, {360, 3}, {364, 2}, {365, 0}};
  for (auto [level, shield] : cases) EXPECT_EQ(ShieldForLevel(level), shield) << "level " << level;
}

TEST(BossTables, NamesAndEntryDelays) {
  EXPECT_EQ(BossName(1), "ROCCOB");
  EXPECT_EQ(BossName(30), "BAT GHOST");
  EXPECT_EQ(BossName(63), "CLIVEBOB");
  // Names are numbered from 1, and 64, just past the last one checked, gives an empty name instead
  // of failing.
  EXPECT_EQ(BossName(64), "");
  EXPECT_FLOAT_EQ(BossEntryDelay(1), 0.75f);
  EXPECT_FLOAT_EQ(BossEntryDelay(3), 0);
  for (int flying : {2, 4, 5}) EXPECT_FLOAT_EQ(BossEntryDelay(flying), 0.5f);
}

}  // namespace
}  // namespace tarvolo
