/*
 * Files resting colliders into a hash map of cubic cells, or into one flat list when their bounds
 * span more than 64 cells. Insert and Erase each work the cells out from the bounds passed in, as
 * nothing is stored per collider, so differing bounds could leave stale pointers behind. The
 * pointers are neither owned nor dereferenced here.
 */
#include "engine/physics/resting_grid.h"

#include <algorithm>
#include <cmath>

namespace tarvolo {

namespace {

// Fills the gap with the last element, so list order changes.
void EraseOne(std::vector<Collider*>& list, Collider* collider) {
  auto found = std::find(list.begin(), list.end(), collider);
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}

int CellOf(float coordinate, float cellSize) {
  // Far-off or broken coordinates share the outermost cells rather than wrapping around.
  constexpr float kLimit = (1 << 20) - 1;
  // Floor, not truncation, keeps cells equally wide across zero: with size 4, -1 falls in cell -1,
  // not 0.
  float cell = std::floor(coordinate / cellSize);
  // Negated so that NaN, which fails the comparison, ends here instead of in the cast.
  if (!(cell > -kLimit)) return static_cast<int>(-kLimit);
  if (!(cell < kLimit)) return static_cast<int>(kLimit);
  return static_cast<int>(cell);
}

}  // namespace

RestingGrid::CellRange RestingGrid::CellsOf(const Aabb& bounds) {
  CellRange range{};
  for (int axis = 0; axis < 3; ++axis) {
    range.low[axis] = CellOf(bounds.min[axis], kCellSize);
    range.high[axis] = std::max(range.low[axis], CellOf(bounds.max[axis], kCellSize));
  }
  return range;
}

void RestingGrid::Insert(Collider* collider, const Aabb& bounds) {
  CellRange range = CellsOf(bounds);
  if (range.count() > kMaxMemberCells) {
    large_.push_back(collider);
    return;
  }
  for (int x = range.low[0]; x <= range.high[0]; ++x) {
    for (int y = range.low[1]; y <= range.high[1]; ++y) {
      for (int z = range.low[2]; z <= range.high[2]; ++z) cells_[Key(x, y, z)].push_back(collider);
    }
  }
}

void RestingGrid::Erase(Collider* collider, const Aabb& bounds) {
  CellRange range = CellsOf(bounds);
  if (range.count() > kMaxMemberCells) {
    EraseOne(large_, collider);
    return;
  }
  for (int x = range.low[0]; x <= range.high[0]; ++x) {
    for (int y = range.low[1]; y <= range.high[1]; ++y) {
      for (int z = range.low[2]; z <= range.high[2]; ++z) {
        auto found = cells_.find(Key(x, y, z));
        if (found == cells_.end()) continue;
        EraseOne(found->second, collider);
        if (found->second.empty()) cells_.erase(found);
      }
    }
  }
}

}  // namespace tarvolo
