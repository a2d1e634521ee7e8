// The physics layers of a level and which of them meet. The templates put their colliders on
// these layers; the level controller applies the matrix once when the level scene starts.
#pragma once

#include <cstdint>

namespace tarvolo {

class PhysicsWorld;

namespace layers {
inline constexpr int kDefault = 0;
/// The player's character colliders, tagged "Player".
inline constexpr int kPlayer = 8;
/// The player's bullets: trigger spheres with a rigid body.
inline constexpr int kPlayerBullet = 9;
/// Hit zones of enemies and bosses: body capsule "EnemyBody", head sphere "EnemyHead".
inline constexpr int kEnemyHit = 10;
/// Road blocks and walls (solid boxes).
inline constexpr int kWall = 11;
/// The enemy's bullet: a trigger sphere with a rigid body.
inline constexpr int kEnemyBullet = 12;
/// Coins ("Coin") and the exit gate ("Gate").
inline constexpr int kPickup = 13;
/// Blood droplets and debris: small solid bodies under gravity.
inline constexpr int kDebris = 14;

constexpr std::uint32_t Bit(int layer) { return 1u << layer; }

/// What a player bullet's impact ray looks for: enemy hit zones and walls (3072).
inline constexpr std::uint32_t kImpactRayMask = Bit(kEnemyHit) | Bit(kWall);
}  // namespace layers

/// Sets the level's collision matrix: player bullets ignore the player, other bullets,
/// pickups and debris; the enemy bullet meets only the player; pickups meet only the player;
/// debris meets only walls.
void ApplyLevelCollisionMatrix(PhysicsWorld& world);

}  // namespace tarvolo
