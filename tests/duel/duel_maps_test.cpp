// The duel maps under assets/OnlineMaps: both roads of every map carry a fight for each of the
// map's enemies, and the gate lies on the leg after the last enemy's stop and on no earlier one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "duel/matching_room_controller.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/template/template_library.h"
#include "level/level_tables.h"
#include "level/road_point.h"
#include "duel_network_fixture.h"

namespace tarvolo {
namespace {

// The walk is tested at points no further apart than this, in world units, so a gate box much
// thinner than the step could be stepped over.
constexpr float kSampleStep = 0.1f;
// Samples are lifted from the road to about the middle of a body, because a box hanging above the
// ground would miss points on the road itself.
constexpr float kChestHeight = 0.6f;

// The search starts after from, so passing the current stop finds the next one and not the same
// one again. It gives -1 when no such point is left.
int NextOfKind(const std::vector<RoadPoint>& road, int from, RoadPointKind kind) {
  for (int index = from + 1; index < static_cast<int>(road.size()); ++index) {
    if (road[static_cast<std::size_t>(index)].Is(kind)) return index;
  }
  return -1;
}

/// Whether a character walking road[from] .. road[to] passes through the gate's trigger box.
bool LegCrossesGate(const std::vector<RoadPoint>& road, int from, int to, const BoxCollider& gate) {
  const Vector3 half = gate.size * 0.5f;
  const auto inside = [&](Vector3 world) {
    // Moving the point into the gate's own space lets one box test serve a gate that is turned or
    // scaled. Points on the faces count as inside.
    const Vector3 local = gate.transform().InverseTransformPoint(world) - gate.center;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
  };
  for (int index = from; index < to; ++index) {
    const Vector3 start = road[static_cast<std::size_t>(index)].position();
    const Vector3 end = road[static_cast<std::size_t>(index + 1)].position();
    // The added 1 keeps the spacing under the step and avoids dividing by zero when two points
    // coincide. A leg of 1.05 units gives 10 + 1 = 11 intervals of about 0.095.
    const int samples = static_cast<int>((end - start).magnitude() / kSampleStep) + 1;
    for (int sample = 0; sample <= samples; ++sample) {
      const Vector3 at = Vector3::Lerp(start, end, static_cast<float>(sample) / static_cast<float>(samples)) +
                         Vector3::up() * kChestHeight;
      if (inside(at)) return true;
    }
  }
  return false;
}

class DuelMaps : public ::testing::TestWithParam<int> {
 protected:
  DuelMaps() {
    // Types are registered before anything is instantiated, because the templates refer to
    // components by name.
    testing::RegisterDuelTemplateTypes();
    engine.SetAssetRoot(TARVOLO_ASSET_DIR);
    InstallTemplateLoader(engine);
  }
  Engine engine;
};

TEST_P(DuelMaps, BothRoadsFightEveryEnemyAndReachTheGateOnlyAfterTheLast) {
  const int map = GetParam();
  GameObject* built = engine.Instantiate("OnlineMaps/Online_Map_" + ThreeDigits(map));
  ASSERT_NE(built, nullptr);
  const Transform* gateObject = built->transform().Find("Road/Gate");
  ASSERT_NE(gateObject, nullptr);
  ASSERT_TRUE(gateObject->gameObject().CompareTag("Gate"));
  const BoxCollider* gate = gateObject->gameObject().GetComponent<BoxCollider>();
  ASSERT_TRUE(gate && gate->isTrigger);
  // Maps are numbered from 1 and the table from 0, so map 1 reads entry 0.
  const int enemies = kDuelEnemiesByMap[static_cast<std::size_t>(map - 1)];

  for (const char* roadName : {"Point1s", "Point2s"}) {
    SCOPED_TRACE(roadName);
    std::vector<RoadPoint> road;
    const Transform* points = built->transform().Find(roadName);
    ASSERT_NE(points, nullptr);
    LoadRoadPoints(*points, road);
    // The arena's legs: from the current index to the next stop, one per enemy killed.
    int at = 0;
    for (int enemy = 0; enemy < enemies; ++enemy) {
      const int stop = NextOfKind(road, at, RoadPointKind::Stop);
      ASSERT_GE(stop, 0) << "no stop for enemy " << enemy;
      EXPECT_FALSE(LegCrossesGate(road, at, stop, *gate)) << "the gate before enemy " << enemy;
      // Only the stop moves the leg's start. The enemy post found next is checked but does not
      // advance it, so the following leg is searched from this stop.
      at = stop;
      const int post = NextOfKind(road, at, RoadPointKind::EnemyPost);
      ASSERT_GE(post, 0) << "no post for enemy " << enemy;
      // The point right after the post is the enemy's entry point, so a post may not be the last
      // point of the road.
      ASSERT_LT(post + 1, static_cast<int>(road.size())) << "no entry point for enemy " << enemy;
    }
    const int last = NextOfKind(road, at, RoadPointKind::Stop);
    // A road need not have a stop after the last enemy; the leg then runs to its final point,
    // index 19 on a road of 20.
    const int end = last < 0 ? static_cast<int>(road.size()) - 1 : last;
    EXPECT_TRUE(LegCrossesGate(road, at, end, *gate)) << "the leg after the last enemy misses the gate";
  }
}

// The upper bound is excluded, so this covers maps 1 to 6.
INSTANTIATE_TEST_SUITE_P(EveryMap, DuelMaps, ::testing::Range(1, 7));

}  // namespace
}  // namespace tarvolo
