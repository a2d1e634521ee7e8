#include "level/layers.h"

#include "engine/physics/physics_world.h"

namespace tarvolo {

namespace {

/// Makes `layer` meet exactly the layers in `partners` (the matrix is symmetric, so this
/// also changes what the partners meet of `layer`).
void MeetOnly(PhysicsWorld& world, int layer, std::uint32_t partners) {
  for (int other = 0; other < 32; ++other) {
    world.IgnoreLayerCollision(layer, other, (partners & layers::Bit(other)) == 0);
  }
}

}  // namespace

void ApplyLevelCollisionMatrix(PhysicsWorld& world) {
  using namespace layers;
  for (int ignored : {kPlayer, kPlayerBullet, kEnemyBullet, kPickup, kDebris}) {
    world.IgnoreLayerCollision(kPlayerBullet, ignored);
  }
  MeetOnly(world, kEnemyBullet, Bit(kPlayer));
  MeetOnly(world, kPickup, Bit(kPlayer));
  MeetOnly(world, kDebris, Bit(kWall));
}

}  // namespace tarvolo
