/*
 * Generates the unit meshes that the renderer scales into looks. BuildPrimitive picks a shape
 * function, which fills a local MeshBuilder and moves the finished mesh out with Take. Flat sides
 * come from Face, round ones from rings of vertices joined into bands, and flat ends from Cap.
 * PrimitiveScale is the counterpart of BuildPrimitive: the two must agree on which proportions are
 * in the mesh and which are left to the scale.
 */
#include "app/desktop/primitive_mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace tarvolo {

namespace {

constexpr int kRoundSegments = 24;  // around the vertical axis
constexpr int kSphereRings = 16;    // pole to pole
constexpr float kTwoPi = 6.28318530718f;

// Collects vertices and triangle indices for one mesh. The adding methods return or compute
// indices from the current vertex count, so vertices are only ever appended. Take moves the mesh
// out and ends the builder's use.
class MeshBuilder {
 public:
  // Normals may come in at any length other than zero, since they are normalised here.
  std::uint32_t Add(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh_.vertices.push_back({position, glm::normalize(normal), uv});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  /// A flat rectangle from `origin` spanned by `u` and `v`, facing `normal`.
  void Face(glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
    // The four corners go in one after another, so the indices first to first + 3 are known
    // without keeping each result. Corners are not shared between faces, which lets each face keep
    // its own flat normal and texture coordinates.
    std::uint32_t first = Add(origin, normal, {0, 0});
    Add(origin + u, normal, {1, 0});
    Add(origin + u + v, normal, {1, 1});
    Add(origin + v, normal, {0, 1});
    Quad(first, first + 1, first + 2, first + 3);
  }
  /// Rows of vertices around the y axis joined into a band; each row is kRoundSegments + 1
  /// vertices (the seam repeats for its texture coordinate).
  void JoinRows(std::uint32_t lowerRow, std::uint32_t upperRow) {
    // Joins 24 quads, 48 triangles, between two rows. Segment 23 reaches the 25th vertex of each
    // row, so no wrap back to the first is needed.
    for (int segment = 0; segment < kRoundSegments; ++segment) {
      Quad(lowerRow + segment, lowerRow + segment + 1, upperRow + segment + 1, upperRow + segment);
    }
  }
  /// One ring at height y with radius r whose normals lean by (normalY) out of the side.
  std::uint32_t Ring(float y, float radius, float normalRadial, float normalY, float v) {
    std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    // Runs to kRoundSegments inclusive: the last vertex lies where the first does but has u = 1
    // instead of 0, so the texture does not run backwards across the closing quad.
    for (int segment = 0; segment <= kRoundSegments; ++segment) {
      float turn = kTwoPi * segment / kRoundSegments;
      glm::vec3 out(std::sin(turn), 0, std::cos(turn));
      glm::vec3 normal = out * normalRadial + glm::vec3(0, normalY, 0);
      // A zero vector cannot be normalised, so straight up or down takes its place.
      if (glm::dot(normal, normal) < 1e-12f) normal = glm::vec3(0, normalY >= 0 ? 1 : -1, 0);
      Add(out * radius + glm::vec3(0, y, 0), normal, {static_cast<float>(segment) / kRoundSegments, v});
    }
    return first;
  }
  /// A flat disc at height y facing up (+1) or down (-1).
  void Cap(float y, float radius, float facing) {
    glm::vec3 normal(0, facing, 0);
    // The cap has its own rim vertices instead of sharing the side's, because their normals point
    // along the axis; that keeps the edge sharp.
    std::uint32_t centre = Add({0, y, 0}, normal, {0.5f, 0.5f});
    for (int segment = 0; segment <= kRoundSegments; ++segment) {
      float turn = kTwoPi * segment / kRoundSegments;
      Add({std::sin(turn) * radius, y, std::cos(turn) * radius}, normal,
          {0.5f + 0.5f * std::sin(turn), 0.5f + 0.5f * std::cos(turn)});
    }
    // The rim follows the centre in the list, so segment 0 uses centre + 1 and centre + 2, and
    // segment 23 ends at centre + 25.
    for (int segment = 0; segment < kRoundSegments; ++segment) Triangle(centre, centre + 1 + segment, centre + 2 + segment);
  }
  MeshData Take() { return std::move(mesh_); }

 private:
  MeshData mesh_;
};

MeshData Cube() {
  MeshBuilder builder;
  const float h = 0.5f;
  builder.Face({-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // front, towards -z
  builder.Face({h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  builder.Face({h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
  builder.Face({-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
  builder.Face({-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  builder.Face({-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});
  return builder.Take();
}

/// Half a sphere's rings (or all of them) of radius 0.5, with its centre moved up by `lift`.
void SphereRings(MeshBuilder& builder, int firstRing, int lastRing, float lift, float vOffset, float vScale,
                 std::uint32_t& previousRow, bool& havePrevious) {
  for (int ring = firstRing; ring <= lastRing; ++ring) {
    // Ring 0 is the bottom pole, ring 8 the equator (radial 1, vertical 0) and ring 16 the top
    // pole. At a pole the whole ring falls on one point.
    float polar = glm::pi<float>() * ring / kSphereRings;  // 0 at the bottom pole
    float radial = std::sin(polar);
    float vertical = -std::cos(polar);
    std::uint32_t row = builder.Ring(lift + 0.5f * vertical, 0.5f * radial, radial, vertical,
                                     vOffset + vScale * ring / kSphereRings);
    // previousRow and havePrevious belong to the caller, so a second call joins its first ring to
    // the last ring of the call before.
    if (havePrevious) builder.JoinRows(previousRow, row);
    previousRow = row;
    havePrevious = true;
  }
}

MeshData Sphere() {
  MeshBuilder builder;
  std::uint32_t previous = 0;
  bool havePrevious = false;
  SphereRings(builder, 0, kSphereRings, 0, 0, 1, previous, havePrevious);
  return builder.Take();
}

MeshData Capsule(float height) {
  MeshBuilder builder;
  // The two half spheres take up 1 of the height and the rest is straight side. A height of 2
  // leaves 1, with the equators at -0.5 and 0.5 and the poles at -1 and 1.
  const float straight = std::max(0.0f, height - 1.0f);
  std::uint32_t previous = 0;
  bool havePrevious = false;
  SphereRings(builder, 0, kSphereRings / 2, -straight / 2, 0, 0.5f, previous, havePrevious);
  // The equator is built a second time, higher up; joining it to the first one forms the straight
  // side.
  SphereRings(builder, kSphereRings / 2, kSphereRings, straight / 2, 0, 0.5f, previous, havePrevious);
  return builder.Take();
}

MeshData Cylinder() {
  MeshBuilder builder;
  std::uint32_t bottom = builder.Ring(-0.5f, 0.5f, 1, 0, 0);
  std::uint32_t top = builder.Ring(0.5f, 0.5f, 1, 0, 1);
  builder.JoinRows(bottom, top);
  builder.Cap(0.5f, 0.5f, 1);
  builder.Cap(-0.5f, 0.5f, -1);
  return builder.Take();
}

MeshData Cone() {
  MeshBuilder builder;
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  std::uint32_t base = builder.Ring(-0.5f, 0.5f, 1, 0.5f, 0);
  // The tip is a whole ring of radius 0 rather than one vertex, so each segment keeps a normal
  // that faces its own way.
  std::uint32_t tip = builder.Ring(0.5f, 0.0f, 1, 0.5f, 1);
  builder.JoinRows(base, tip);
  builder.Cap(-0.5f, 0.5f, -1);
  return builder.Take();
}

MeshData Quad() {
  MeshBuilder builder;
  builder.Face({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  return builder.Take();
}

MeshData Plane() {
  MeshBuilder builder;
  builder.Face({-0.5f, 0, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  return builder.Take();
}

}  // namespace

int CapsuleVariant(float heightOverDiameter) {
  return static_cast<int>(std::lround(std::clamp(heightOverDiameter, 1.0f, 20.0f) / kCapsuleRatioStep));
}

// Variants under 20, including BuildPrimitive's default of 0, give a ratio of 1, which is a
// sphere.
float CapsuleRatioOfVariant(int variant) { return std::max(1.0f, variant * kCapsuleRatioStep); }

MeshData BuildPrimitive(LookShape shape, int variant) {
  switch (shape) {
    case LookShape::Cube: return Cube();
    case LookShape::Sphere: return Sphere();
    case LookShape::Capsule: return Capsule(CapsuleRatioOfVariant(variant));
    case LookShape::Cylinder: return Cylinder();
    case LookShape::Cone: return Cone();
    case LookShape::Quad: return Quad();
    case LookShape::Plane:
    // A fan uses the plane's square; its angle and lengths travel separately in the MeshDraw.
    case LookShape::Fan: return Plane();
  }
  return Cube();
}

glm::vec3 PrimitiveScale(LookShape shape, glm::vec3 size) {
  switch (shape) {
    // One factor for all axes keeps the ends round. A size of (2, 6, 2) has a mesh of height 3,
    // and scaling by 2 brings it to 6.
    case LookShape::Capsule: return {size.x, size.x, size.x};
    case LookShape::Cylinder:
    case LookShape::Cone: return {size.x, size.y, size.x};
    // The flat axis gets 1, not the look's size: a zero there would make the matrix singular, and
    // AddLook drops such looks.
    case LookShape::Quad: return {size.x, size.y, 1};
    case LookShape::Plane:
    case LookShape::Fan: return {size.x, 1, size.z};
    case LookShape::Cube:
    case LookShape::Sphere: return size;
  }
  return size;
}

}  // namespace tarvolo
