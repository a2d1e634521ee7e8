/*
 * Checks the duel's plain rules by value, with no engine or network: reading boss plans, choosing
 * start spots, scoring wins and formatting the waiting clock.
 */
#include "duel/duel_rules.h"

#include <gtest/gtest.h>

namespace tarvolo {
namespace {

TEST(DuelBossPlan, KeepsOnlyPiecesOfTwoWholeNumbers) {
  struct Case {
    const char* plan;
    std::map<int, int> bosses;
  };
  // In the last plan only 7:1 survives: x is no number, 8 has no colon, 3:2:1 has three parts, and
  // the other two lack a number.
  const Case cases[] = {
      {"5:2", {{5, 2}}},
      {"4:2,15:2", {{4, 2}, {15, 2}}},
      {"", {}},
      {"x:2,7:1,8,3:2:1,:2,9:", {{7, 1}}},
  };
  for (const Case& plan : cases) EXPECT_EQ(ParseBossPlan(plan.plan), plan.bosses) << plan.plan;
}

TEST(DuelStartSpots, SidesOneAndTwoSwapTheSpotsOfMasterAndGuest) {
  EXPECT_EQ(DuelStartSpot(true, 1), kDuelSpotA);
  EXPECT_EQ(DuelStartSpot(false, 1), kDuelSpotB);
  EXPECT_EQ(DuelStartSpot(true, 2), kDuelSpotB);
  EXPECT_EQ(DuelStartSpot(false, 2), kDuelSpotA);
}

TEST(DuelWinPoints, GrowWithTheStreakUpToThreeAndOneMoreAtTheGate) {
  // Indexed by streak - 1, so streaks 3 to 5 all expect 3 points, or 4 for reason 2.
  const int byStreak[] = {1, 2, 3, 3, 3};
  for (int streak = 1; streak <= 5; ++streak) {
    const int points = byStreak[streak - 1];
    EXPECT_EQ(DuelWinPoints(streak, 1), points) << streak;
    EXPECT_EQ(DuelWinPoints(streak, 2), points + 1) << streak;
    EXPECT_EQ(DuelWinPoints(streak, 3), points) << streak;
  }
}

TEST(DuelWaitingClock, ReadsMinutesAndSecondsAndRoundsHalvesToEven) {
  EXPECT_EQ(WaitingClockLabel(7), "00:07");
  EXPECT_EQ(WaitingClockLabel(65), "01:05");
  // Both inputs end in a half, and each goes to its even neighbour.
  EXPECT_EQ(RoundHalfToEven(45.5f), 46);
  EXPECT_EQ(RoundHalfToEven(44.5f), 44);
  EXPECT_EQ(RoundHalfToEven(44.4f), 44);
}

}  // namespace
}  // namespace tarvolo
