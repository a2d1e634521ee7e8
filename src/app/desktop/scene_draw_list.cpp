/*
 * Turns the running scene into flat lists that a renderer can draw in order. BuildSceneDrawList
 * empties the list, gathers looks, particles and lights, fills in default lights, sets the view
 * from the main camera, and then culls and sorts the meshes. Culling and sorting read list.view,
 * so the view has to be set before them. The default lights depend on what the scene's own lights
 * have already put into the set.
 */
#include "app/desktop/scene_draw_list.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/desktop/primitive_mesh.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"

namespace tarvolo {

namespace {

// Without lights of their own, scenes still read as solid shapes: a soft fill everywhere and a
// sun from above the side the game's cameras look from, so the top, the right and the front
// faces of a box get three different shades.
constexpr glm::vec3 kDefaultAmbient{0.4f};
// This is the way the light travels, not the way to the sun; AddDefaultLights normalises it.
constexpr glm::vec3 kDefaultSunDirection{-0.5f, -1.0f, 0.25f};
constexpr glm::vec3 kDefaultSunColor{0.7f};

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
glm::vec3 Rgb(Color color) { return {color.r, color.g, color.b}; }
// glm's constructor takes w first.
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }

// Camera space has x right, y up and z forward (left-handed, like the world); clip space's
// depth runs the same way, so neither matrix flips an axis.
glm::mat4 Orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
  glm::mat4 projection(1);
  projection[0][0] = 1 / halfWidth;
  projection[1][1] = 1 / halfHeight;
  // Maps the near plane to -1 and the far plane to 1. With near 1 and far 11 the factor is 0.2 and
  // the offset -1.2, so z = 1 gives -1 and z = 11 gives 1.
  projection[2][2] = 2 / (farPlane - nearPlane);
  projection[3][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return projection;
}

glm::mat4 Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane) {
  const float tangent = std::tan(glm::radians(verticalDegrees) / 2);
  glm::mat4 projection(0);
  projection[0][0] = 1 / (tangent * aspect);
  projection[1][1] = 1 / tangent;
  // Depth comes out as -1 to 1 after the division by w. With near 1 and far 3 the two terms are 2
  // and -3: z = 1 gives -1 / 1 and z = 3 gives 3 / 3.
  projection[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
  projection[3][2] = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  // Copies the camera-space z into w, so the later division by w shrinks distant things.
  projection[2][3] = 1;
  return projection;
}

SceneView ViewFromPose(glm::vec3 position, glm::quat rotation) {
  SceneView view;
  view.position = position;
  view.forward = rotation * glm::vec3(0, 0, 1);
  view.right = rotation * glm::vec3(1, 0, 0);
  view.up = rotation * glm::vec3(0, 1, 0);
  // The view matrix is the inverse of the camera's own pose: it takes world points into camera
  // space.
  view.view = glm::inverse(glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation));
  return view;
}

void AddParticles(const ParticleEmitter& emitter, SceneDrawList& list) {
  const float round = emitter.particleShape == LookShape::Cube ? 0.0f : 1.0f;
  for (const Particle& particle : emitter.particles()) {
    const Color color = emitter.ColorOf(particle);
    if (color.a <= 0) continue;
    // Stores half the size, the angle in radians, and a last field of 0 for cube particles and 1
    // for the others. Particles stay in the emitters' order, since culling and sorting handle only
    // meshes.
    list.particles.push_back({ToGlm(particle.position), emitter.SizeOf(particle) / 2,
                              glm::vec4(color.r, color.g, color.b, color.a), glm::radians(particle.rotation), round});
  }
}

}  // namespace

void SceneDrawList::Clear() {
  opaque.clear();
  transparent.clear();
  particles.clear();
}

// The camera's orthographicSize is half the view's height, and the aspect widens it: size 5 at
// aspect 0.5 shows 2.5 to each side.
SceneView ViewOf(const Camera& camera, float aspect) {
  SceneView view = ViewFromPose(ToGlm(camera.transform().position()), ToGlm(camera.transform().rotation()));
  view.orthographic = camera.orthographic;
  view.projection = camera.orthographic
                        ? Orthographic(camera.orthographicSize * aspect, camera.orthographicSize,
                                       camera.nearClipPlane, camera.farClipPlane)
                        : Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
  view.background = camera.backgroundColor;
  return view;
}

// The eye and the target must differ to give a direction. The view reaches from 0.01 to `depth` in
// front of the eye, so `depth` must be larger than 0.01.
SceneView OrthographicViewAt(glm::vec3 eye, glm::vec3 target, float halfHeight, float aspect, float depth) {
  const Quaternion look = Quaternion::LookRotation(Vector3(target.x - eye.x, target.y - eye.y, target.z - eye.z));
  SceneView view = ViewFromPose(eye, ToGlm(look));
  view.projection = Orthographic(halfHeight * aspect, halfHeight, 0.01f, depth);
  view.background = Color::clear();
  return view;
}

void AddLight(const Light& light, LightSet& lights) {
  const glm::vec3 color = Rgb(light.color) * light.intensity;
  switch (light.kind) {
    case LightKind::Ambient:
      // Ambient lights add up. The flag records that there was one, so even a black ambient light
      // keeps the default fill away.
      lights.ambient += color;
      lights.anyAmbient = true;
      break;
    case LightKind::Directional:
      // Lights beyond the limit are left out, so the first ones found win; point lights follow the
      // same rule.
      if (lights.directionalCount == kMaxDirectionalLights) break;
      lights.directionalDirection[lights.directionalCount] = ToGlm(light.transform().forward());
      lights.directionalColor[lights.directionalCount++] = color;
      break;
    case LightKind::Point:
      if (lights.pointCount == kMaxPointLights) break;
      lights.pointPosition[lights.pointCount] = ToGlm(light.transform().position());
      // Keeps the stored range above zero even for a light whose range is zero or negative.
      lights.pointRange[lights.pointCount] = std::max(light.range, 0.001f);
      lights.pointColor[lights.pointCount++] = color;
      break;
  }
}

void AddDefaultLights(LightSet& lights) {
  if (!lights.anyAmbient) lights.ambient = kDefaultAmbient;
  // The fill and the sun are decided separately: a scene with just one point light gets the
  // default ambient but no sun.
  if (lights.directionalCount == 0 && lights.pointCount == 0) {
    lights.directionalDirection[0] = glm::normalize(kDefaultSunDirection);
    lights.directionalColor[0] = kDefaultSunColor;
    lights.directionalCount = 1;
  }
}

void AddLook(const MeshLook& look, SceneDrawList& list) {
  const Material& material = look.material;
  if (material.color.a <= 0) return;
  const Transform& transform = look.transform();
  const glm::vec3 size = ToGlm(look.size);
  // Read from right to left: the unit mesh is scaled to the look's size and moved to its centre,
  // then takes the object's scale, rotation and position. The centre is therefore scaled and
  // turned along with the object.
  const glm::mat4 model = glm::translate(glm::mat4(1), ToGlm(transform.position())) *
                          glm::mat4_cast(ToGlm(transform.rotation())) *
                          glm::scale(glm::mat4(1), ToGlm(transform.lossyScale())) *
                          glm::translate(glm::mat4(1), ToGlm(look.center)) *
                          glm::scale(glm::mat4(1), PrimitiveScale(look.shape, size));
  const glm::mat3 linear(model);
  // Also protects the inverse taken for the normal matrix below, which a singular matrix does not
  // have.
  if (std::fabs(glm::determinant(linear)) < 1e-12f) return;  // squashed flat: nothing to see

  MeshDraw draw;
  draw.shape = look.shape;
  // Only capsules need a variant. Size (2, 6, 2) has the ratio 3 and gets variant 60; a width that
  // is not positive falls back to ratio 1.
  draw.variant = look.shape == LookShape::Capsule ? CapsuleVariant(size.x > 0 ? size.y / size.x : 1) : 0;
  draw.model = model;
  // The inverse transpose keeps normals at right angles to their surfaces when the axes are scaled
  // differently.
  draw.normalMatrix = glm::inverseTranspose(linear);
  // The unit meshes lie within half a unit of their centre on every axis, but for a capsule's height.
  const float halfHeight = look.shape == LookShape::Capsule ? 0.5f * std::max(1.0f, CapsuleRatioOfVariant(draw.variant)) : 0.5f;
  const float stretch = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
  // The sphere reaches the unit box's corner, stretched by the longest axis: a cube of size (1, 4,
  // 1) gets 0.866 * 4 = 3.46. It may be larger than the shape but not smaller, so culling keeps
  // everything that could show.
  draw.boundsRadius = glm::length(glm::vec3(0.5f, halfHeight, 0.5f)) * stretch;
  draw.color = material.color;
  draw.lit = material.lit && look.shape != LookShape::Fan;
  // Points into the look's own material, so the draw is valid only while that look and its texture
  // name stay as they are.
  if (!material.texture.empty()) draw.texture = &material.texture;
  draw.uvScale = {material.textureScale.x, material.textureScale.y};
  const Vector2 offset = material.mainTextureOffset();
  draw.uvOffset = {offset.x, offset.y};
  if (look.shape == LookShape::Fan) {
    draw.fanAngle = material.GetFloat("_Angle", 0);
    draw.fanLineLength = material.GetFloat("_LineLength", 1);
    draw.fanCropRadius = material.GetFloat("_CropRadius", 0);
  }
  // A fan counts as transparent even at full alpha.
  const bool blends = material.color.a < 1 || look.shape == LookShape::Fan;
  (blends ? list.transparent : list.opaque).push_back(draw);
}

void SortForDrawing(SceneDrawList& list) {
  for (std::vector<MeshDraw>* draws : {&list.opaque, &list.transparent}) {
    for (MeshDraw& draw : *draws) {
      // Depth is measured from the mesh's centre along the view direction, not as a straight
      // distance from the camera.
      draw.viewDepth = glm::dot(glm::vec3(draw.model[3]) - list.view.position, list.view.forward);
    }
  }
  // Opaque meshes go nearest first, so the depth test can reject what lies behind them.
  // Transparent ones go farthest first, because each blends over what is already drawn. The stable
  // sorts keep the gathering order at equal depth, which avoids flicker.
  std::stable_sort(list.opaque.begin(), list.opaque.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth < b.viewDepth; });
  std::stable_sort(list.transparent.begin(), list.transparent.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });
}

void CullOutsideView(SceneDrawList& list) {
  // The six planes of the view's box in clip space, each as (normal, offset) in world space.
  const glm::mat4 clip = list.view.projection * list.view.view;
  glm::vec4 planes[6];
  for (int axis = 0; axis < 3; ++axis) {
    // glm stores columns, so a row is picked out of all four. A point is inside when -w <= x <= w,
    // and the same for y and z, which gives the planes w + row and w - row.
    const glm::vec4 row(clip[0][axis], clip[1][axis], clip[2][axis], clip[3][axis]);
    const glm::vec4 w(clip[0][3], clip[1][3], clip[2][3], clip[3][3]);
    planes[axis * 2] = w + row;
    planes[axis * 2 + 1] = w - row;
  }
  auto outside = [&](const MeshDraw& draw) {
    const glm::vec3 centre(draw.model[3]);
    for (const glm::vec4& plane : planes) {
      const float length = glm::length(glm::vec3(plane));
      // The plane normals are not unit length, so the radius is scaled to match: with a normal of
      // length 2 and a radius of 1, a mesh goes only below -2. One that still touches the view
      // stays.
      if (length > 0 && glm::dot(glm::vec3(plane), centre) + plane.w < -draw.boundsRadius * length) return true;
    }
    return false;
  };
  std::erase_if(list.opaque, outside);
  std::erase_if(list.transparent, outside);
}

void BuildSceneDrawList(const Engine& engine, SceneDrawList& list) {
  list.Clear();
  // Clear empties only the three draw lists, so the lights are reset here; otherwise each frame
  // would add to the last one's.
  list.lights = LightSet{};
  // The engine keeps its components by type, so each search sees only its own kind.
  for (const MeshLook* look : engine.FindObjectsOfType<MeshLook>()) AddLook(*look, list);
  for (const ParticleEmitter* emitter : engine.FindObjectsOfType<ParticleEmitter>()) AddParticles(*emitter, list);
  for (const Light* light : engine.FindObjectsOfType<Light>()) AddLight(*light, list.lights);
  AddDefaultLights(list.lights);
  const Vector2 screen = engine.screenSize();
  // A screen without height gets aspect 1 instead of a division by zero.
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  const Camera* camera = Camera::Main(engine);
  list.view = camera ? ViewOf(*camera, aspect) : SceneView{};
  CullOutsideView(list);
  SortForDrawing(list);
}

}  // namespace tarvolo
