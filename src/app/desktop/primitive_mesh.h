// The renderer's primitive shapes as triangle lists, generated once on the CPU. Each is the
// shape of a MeshLook at unit size (see mesh_look.h): the draw scales it by the look's size.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh_look.h"

namespace tarvolo {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

/// A capsule keeps round ends whatever its proportions, so it cannot be a scaled unit mesh:
/// its mesh depends on height over diameter, rounded to one of these steps.
inline constexpr float kCapsuleRatioStep = 0.05f;
int CapsuleVariant(float heightOverDiameter);
float CapsuleRatioOfVariant(int variant);

/// The mesh of `shape` at unit size: 1 across (diameter or side) and 1 high; a capsule of
/// diameter 1 and height CapsuleRatioOfVariant(variant); Quad, Plane and Fan 1 by 1.
MeshData BuildPrimitive(LookShape shape, int variant = 0);

/// The scale that turns the unit mesh into a look of `size` (the capsule's comes from its
/// diameter alone; its height is in the mesh).
glm::vec3 PrimitiveScale(LookShape shape, glm::vec3 size);

}  // namespace tarvolo
