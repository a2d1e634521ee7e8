/*
 * Checks how a road point's name gives its kind: a first part k is a stop, p followed by e an
 * enemy post, any other p a path, and the remaining names tested, even an empty one, jumps.
 */
#include <gtest/gtest.h>

#include "level/road_point.h"

namespace tarvolo {
namespace {

TEST(RoadPoint, KindComesFromTheFirstTwoPartsOfTheName) {
  const std::pair<const char*, RoadPointKind> cases[] = {
      {"k_001", RoadPointKind::Stop},     {"k", RoadPointKind::Stop},          {"p_e_003", RoadPointKind::EnemyPost},
      {"p_e", RoadPointKind::EnemyPost},  {"p_000", RoadPointKind::Path},      {"p_ex_4", RoadPointKind::Path},
      {"p", RoadPointKind::Path},         {"j_002", RoadPointKind::Jump},      {"kk_1", RoadPointKind::Jump},
      {"e_p_1", RoadPointKind::Jump},     {"", RoadPointKind::Jump}};
  for (auto [name, kind] : cases) EXPECT_EQ(RoadPointKindFromName(name), kind) << name;
}

}  // namespace
}  // namespace tarvolo
