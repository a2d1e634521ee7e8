// Colliders at rest by where they are: a uniform grid of cells, each listing the colliders
// whose bounds reach into it, so the few moving colliders of a step look up only their
// neighbours instead of every collider of the scene. Colliders join and leave one at a time
// as they come to rest and start moving again. One that spans too many cells (a long road)
// is kept in a list that every look-up goes through.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/shape.h"

namespace tarvolo {

class Collider;

class RestingGrid {
 public:
  /// Adds `collider` with the bounds it rests in; remove it with the same bounds.
  void Insert(Collider* collider, const Aabb& bounds);
  void Erase(Collider* collider, const Aabb& bounds);
  /// Calls visit(Collider*) for every collider whose cells `bounds` reaches into (a collider
  /// may come more than once; its bounds may not overlap).
  template <class Visit>
  void Query(const Aabb& bounds, Visit&& visit) const {
    for (Collider* collider : large_) visit(collider);
    CellRange range = CellsOf(bounds);
    if (range.count() > kMaxQueryCells) {
      for (const auto& [key, colliders] : cells_) {
        for (Collider* collider : colliders) visit(collider);
      }
      return;
    }
    for (int x = range.low[0]; x <= range.high[0]; ++x) {
      for (int y = range.low[1]; y <= range.high[1]; ++y) {
        for (int z = range.low[2]; z <= range.high[2]; ++z) {
          auto found = cells_.find(Key(x, y, z));
          if (found == cells_.end()) continue;
          for (Collider* collider : found->second) visit(collider);
        }
      }
    }
  }

 private:
  static constexpr float kCellSize = 4;
  static constexpr long kMaxMemberCells = 64;
  static constexpr long kMaxQueryCells = 512;

  struct CellRange {
    int low[3];
    int high[3];
    long count() const {
      return static_cast<long>(high[0] - low[0] + 1) * (high[1] - low[1] + 1) * (high[2] - low[2] + 1);
    }
  };
  static CellRange CellsOf(const Aabb& bounds);
  static std::uint64_t Key(int x, int y, int z) {
    auto part = [](int value) { return static_cast<std::uint64_t>(value + (1 << 20)) & 0x1FFFFFu; };
    return part(x) | (part(y) << 21) | (part(z) << 42);
  }

  std::unordered_map<std::uint64_t, std::vector<Collider*>> cells_;
  std::vector<Collider*> large_;
};

}  // namespace tarvolo
