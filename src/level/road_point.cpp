/*
 * Turns the named children of a map root into typed road points, then cuts that road into legs. A
 * leg ends on the stop where the following one begins, so passing the returned index back as the
 * next start walks the road leg by leg.
 */
#include "level/road_point.h"

namespace tarvolo {

RoadPointKind RoadPointKindFromName(std::string_view name) {
  const std::size_t firstEnd = name.find('_');
  const std::string_view first = name.substr(0, firstEnd);
  if (first == "k") return RoadPointKind::Stop;
  if (first == "p") {
    std::string_view second;
    if (firstEnd != std::string_view::npos) {
      const std::string_view rest = name.substr(firstEnd + 1);
      // The whole second part must match: "p_e_2" gives "e", a post, while "p_end" gives "end", a
      // path point. A bare "p" leaves it empty.
      second = rest.substr(0, rest.find('_'));
    }
    return second == "e" ? RoadPointKind::EnemyPost : RoadPointKind::Path;
  }
  return RoadPointKind::Jump;
}

Vector3 RoadPoint::position() const {
  const GameObject* object = point.Get();
  return object ? object->transform().position() : Vector3::zero();
}

Vector3 RoadPoint::forward() const {
  const GameObject* object = point.Get();
  return object ? object->transform().forward() : Vector3::forward();
}

void LoadRoadPoints(const Transform& root, std::vector<RoadPoint>& road) {
  road.clear();
  for (const Transform* child : root.children()) {
    road.push_back({RoadPointKindFromName(child->gameObject().name()), Handle<GameObject>(&child->gameObject())});
  }
}

int BuildLegToNextStop(const std::vector<RoadPoint>& road, int start, Leg& leg) {
  leg.clear();
  int last = start;
  for (int index = start; index < static_cast<int>(road.size()); ++index) {
    leg.push_back(road[static_cast<std::size_t>(index)]);
    last = index;
    // Testing index > start keeps a leg that begins on a stop from ending there: with stops at 0
    // and 3, start 0 collects points 0 to 3 and returns 3.
    if (index > start && road[static_cast<std::size_t>(index)].Is(RoadPointKind::Stop)) break;
  }
  return last;
}

}  // namespace tarvolo
