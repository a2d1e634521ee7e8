// What a bullet leaves where it hits: blood droplets off an enemy, an impact mark and debris
// off a wall. Every piece is a physics body thrown off the surface and removed 10 s later.
#pragma once

#include <string>

#include "engine/math.h"

namespace tarvolo {

class Engine;

inline constexpr float kImpactPieceLifetime = 10;
inline constexpr float kWallImpactLifetime = 5;

/// Five to seven droplets of `dropletTemplate` flying off `posHit` along the surface normal
/// `forw`, scattered sideways along `dirRight`.
void SpawnBloodDroplets(Engine& engine, const std::string& dropletTemplate, Vector3 posHit, Vector3 forw,
                        Vector3 dirRight);
/// The impact mark of `impactTemplate` facing `forw`, and three to five pieces of
/// `debrisTemplate`.
void SpawnWallImpact(Engine& engine, const std::string& impactTemplate, const std::string& debrisTemplate,
                     Vector3 posHit, Vector3 forw, Vector3 dirRight);

}  // namespace tarvolo
