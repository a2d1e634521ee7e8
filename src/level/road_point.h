// The road of a level map: points in child order, each of a kind told by its object's name,
// and legs, the runs of road points a character walks in order.
#pragma once

#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tarvolo {

enum class RoadPointKind {
  Stop = 0,       ///< "k_...": the player runs from stop to stop and fights from there
  Path = 1,       ///< "p_...": a point on the way
  Jump = 2,       ///< any other name: the leg that leaves it is run as a jump
  EnemyPost = 3,  ///< "p_e...": an enemy stands here, facing against the point's forward
};

/// The kind of a road point named `name`: its first part (up to "_") "k" is a stop; "p" with
/// the second part "e" a post; any other "p" a path point; anything else a jump point.
RoadPointKind RoadPointKindFromName(std::string_view name);

struct RoadPoint {
  RoadPointKind kind = RoadPointKind::Path;
  Handle<GameObject> point;

  /// Where the point is; the origin once its object is gone.
  Vector3 position() const;
  Vector3 forward() const;
  bool Is(RoadPointKind other) const { return kind == other; }
};

using Leg = std::vector<RoadPoint>;

/// Reads the road from the children of `root` (a map's "Points"), in child order.
void LoadRoadPoints(const Transform& root, std::vector<RoadPoint>& road);

/// Fills `leg` with road[start] up to and including the next stop after it, or up to the
/// road's end; answers the index of the leg's last point (`start` when the road has none).
int BuildLegToNextStop(const std::vector<RoadPoint>& road, int start, Leg& leg);

}  // namespace tarvolo
