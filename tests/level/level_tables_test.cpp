/*
 * Pins the numbers that give a level its content and difficulty: enemy counts, map choice, camera
 * fit, lists of wanted bosses, run speeds and gun sounds. The functions are called directly,
 * without an engine or assets, so the tests do not depend on each other. Many expected values come
 * in pairs on either side of a step, so a shifted boundary fails. The list tests pass in a seeded
 * random source, which keeps a failure repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/random.h"
#include "level/level_tables.h"

namespace tarvolo {
namespace {

TEST(LevelTables, EnemyCountGrowsWithTheLevel) {
  // Levels 30 and 31, 44 and 45, 299 and 300 straddle steps of the count; 5000 shows that it is
  // still 16 far beyond the last of these.
  const std::pair<int, int> cases[] = {{1, 3}, {30, 9}, {31, 10}, {44, 11}, {45, 12}, {299, 15}, {300, 16}, {5000, 16}};
  for (auto [level, enemies] : cases) EXPECT_EQ(EnemyCountForLevel(level), enemies) << "level " << level;
}

TEST(LevelTables, LevelOnePlaysMapZeroWhateverIsStored) {
  EXPECT_EQ(MapIdForLevel(1, 17), 0);
  EXPECT_EQ(MapIdForLevel(2, 17), 17);
  EXPECT_EQ(MapBackgroundColor(0), Color::FromBytes(104, 63, 50));
  EXPECT_EQ(MapBackgroundColor(1), Color::FromBytes(104, 63, 50));
  EXPECT_EQ(MapBackgroundColor(10), Color::FromBytes(71, 103, 66));  // entry 9
  EXPECT_EQ(MapBackgroundColor(48), Color::FromBytes(71, 103, 66));  // entry 47
}

TEST(LevelTables, CameraFitsTheScreenAspect) {
  struct Case {
    float aspect;
    float size;
    bool matchHeight;
  };
  const Case cases[] = {{1.33f, 12, true}, {1.5f, 12.5f, false}, {1.94f, 12.5f, false},
                        {1.95f, 13, false}, {2.05f, 13.5f, false}, {2.4f, 13.5f, false}};
  for (const Case& c : cases) {
    const CameraFit fit = CameraFitForAspect(c.aspect);
    EXPECT_EQ(fit.orthographicSize, c.size) << "aspect " << c.aspect;
    EXPECT_EQ(fit.matchHeight, c.matchHeight) << "aspect " << c.aspect;
  }
}

TEST(LevelTables, WantedListsAndTheBossOfEachLevel) {
  Random random(3);
  struct Case {
    int listLevel;  // the level whose clear (or first start) made the list
    int level;
    int boss;
  };
  // A list made at one level is read by later ones: level 15 finds boss 35 in the list made at
  // level 11.
  const Case cases[] = {{1, 1, 33}, {1, 2, 31}, {1, 3, 26}, {4, 4, 27}, {11, 11, 46}, {11, 15, 35}, {16, 16, 53}};
  for (const Case& c : cases) {
    const std::vector<int> list = MakeWantedList(c.listLevel, random);
    EXPECT_EQ(list[static_cast<std::size_t>(WantedListIndex(c.level, static_cast<int>(list.size())))], c.boss)
        << "level " << c.level;
  }
  EXPECT_EQ(JoinWantedList(MakeWantedList(1, random)), "33_31_26");
  EXPECT_EQ(MakeWantedList(7, random).size(), 4u);
  EXPECT_EQ(MakeWantedList(11, random).size(), 5u);
}

TEST(LevelTables, FromLevel61TheListIsAShuffleOfTheTrunks) {
  std::set<std::vector<int>> orders;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random random(seed);
    std::vector<int> list = MakeWantedList(61, random);
    // The order is recorded before the sort below destroys it; sorting then lets the contents be
    // compared whatever the shuffle did.
    orders.insert(list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{36, 40, 51, 55, 57}));
  }
  EXPECT_GT(orders.size(), 1u) << "the list is shuffled";
}

TEST(LevelTables, StoredWantedListsParseBack) {
  EXPECT_EQ(ParseWantedList("33_31_26"), (std::vector<int>{33, 31, 26}));
  EXPECT_EQ(ParseWantedList("7"), (std::vector<int>{7}));
  // Text that is not a number and empty parts add no entry.
  EXPECT_EQ(ParseWantedList("x_5__9"), (std::vector<int>{5, 9}));
  EXPECT_TRUE(ParseWantedList("").empty());
  EXPECT_EQ(WantedListIndex(12, 3), 2) << "a short list is read within its length";
}

TEST(LevelTables, WantedListProgressPerGroup) {
  // The fill is the levels already cleared in the group over the group's size: level 10 is the
  // fourth of 7 to 10, so 3 / 4 = 0.75.
  const std::pair<int, float> cases[] = {{1, 0}, {3, 2 / 3.0f}, {4, 0}, {6, 2 / 3.0f}, {7, 0}, {10, 0.75f},
                                         {11, 0}, {15, 0.8f}, {16, 0}};
  for (auto [level, fill] : cases) EXPECT_FLOAT_EQ(WantedListProgress(level), fill) << "level " << level;
}

TEST(LevelTables, RunSpeedsGrowAndStopAtTheirCaps) {
  RunSpeeds speeds{8, 1.0f, 0.1f};
  speeds = GrowRunSpeeds(speeds);
  EXPECT_FLOAT_EQ(speeds.speedMovePlayer, 8.64f);
  EXPECT_FLOAT_EQ(speeds.speedMoveGun, 1.1f);
  EXPECT_FLOAT_EQ(speeds.speedMoveGunAcce, 0.08f);
  // The first growth multiplied 0.1 by 0.8. Repeating that reaches about 0.021 and then 0.0168,
  // the first value at or below 0.02, where shrinking ends; hence the final bounds of 0.02 and
  // 0.02 * 0.8.
  float previousFactor = speeds.speedMoveGunAcce;
  for (int clear = 0; clear < 60; ++clear) {
    speeds = GrowRunSpeeds(speeds);
    EXPECT_LE(speeds.speedMoveGunAcce, previousFactor);
    previousFactor = speeds.speedMoveGunAcce;
  }
  EXPECT_FLOAT_EQ(speeds.speedMovePlayer, 11.2f);
  EXPECT_FLOAT_EQ(speeds.speedMoveGun, 2.0f);
  EXPECT_LE(speeds.speedMoveGunAcce, 0.02f);
  EXPECT_GT(speeds.speedMoveGunAcce, 0.02f * 0.8f) << "it stops shrinking once at most 0.02";
}

TEST(LevelTables, BaseAimingSpeedByLevel) {
  const std::pair<int, float> cases[] = {{1, 1.0f}, {10, 1.0f}, {11, 1.1f}, {30, 1.19f}, {31, 1.21f},
                                         {500, 1.33f}, {501, 1.34f}};
  for (auto [level, speed] : cases) EXPECT_FLOAT_EQ(BaseGunSpeedForLevel(level), speed) << "level " << level;
}

TEST(LevelTables, GunSounds) {
  EXPECT_EQ(GunSoundIndex(1), 1);
  EXPECT_EQ(GunSoundIndex(2), 5);
  EXPECT_EQ(GunSoundIndex(60), 5);
  EXPECT_EQ(GunSoundIndex(61), 0);
  EXPECT_EQ(ThreeDigits(7), "007");
  EXPECT_EQ(ThreeDigits(112), "112");
}

}  // namespace
}  // namespace tarvolo
