// What the 3D part of a frame draws, prepared on the CPU from the scene with no GL call: the
// main camera's view, the lights, every visible look with its world matrix and material,
// and the particles as camera-facing quads. The GL side only uploads and draws it, so this
// part can be measured and tested without a window.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math.h"
#include "engine/render/mesh_look.h"

namespace tarvolo {

class Camera;
class Engine;
class Light;
class MeshLook;

/// Shown where there is no camera: the camera's own default background.
inline constexpr Color kNoCameraBackground = Color::FromBytes(49, 77, 121);

struct SceneView {
  glm::mat4 view{1};
  glm::mat4 projection{1};
  glm::vec3 position{0};
  glm::vec3 forward{0, 0, 1};
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};
  bool orthographic = true;
  Color background = kNoCameraBackground;
};

inline constexpr int kMaxDirectionalLights = 4;
inline constexpr int kMaxPointLights = 4;

struct LightSet {
  glm::vec3 ambient{0};
  bool anyAmbient = false;  ///< an ambient light was added (else a default one fills in)
  int directionalCount = 0;
  std::array<glm::vec3, kMaxDirectionalLights> directionalDirection{};  ///< where the light shines
  std::array<glm::vec3, kMaxDirectionalLights> directionalColor{};
  int pointCount = 0;
  std::array<glm::vec3, kMaxPointLights> pointPosition{};
  std::array<glm::vec3, kMaxPointLights> pointColor{};
  std::array<float, kMaxPointLights> pointRange{};
};

struct MeshDraw {
  LookShape shape = LookShape::Cube;
  int variant = 0;  ///< the capsule's proportions (see primitive_mesh.h)
  glm::mat4 model{1};
  glm::mat3 normalMatrix{1};
  Color color;
  bool lit = true;
  /// The material's texture name; points into the look's material, valid for this frame.
  const std::string* texture = nullptr;
  glm::vec2 uvScale{1};
  glm::vec2 uvOffset{0};
  float fanAngle = 0, fanLineLength = 1, fanCropRadius = 0;
  float viewDepth = 0;  ///< distance along the view, for sorting
  float boundsRadius = 0;  ///< of a sphere about the model's origin holding the whole mesh
};

/// One particle; the GPU turns it into a quad facing the camera.
struct ParticleInstance {
  glm::vec3 position;
  float halfSize;
  glm::vec4 color;
  float turn;   ///< radians about the view axis
  float round;  ///< 1: drawn as a disc
};

struct SceneDrawList {
  SceneView view;
  LightSet lights;
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;  ///< back to front
  std::vector<ParticleInstance> particles;

  /// Empties the lists but keeps their memory, so a frame allocates nothing once warm.
  void Clear();
};

/// The view of `camera` on a screen of `aspect` (width over height).
SceneView ViewOf(const Camera& camera, float aspect);
/// An orthographic view from `eye` looking at `target` that shows `halfHeight` above and
/// below the target (icons).
SceneView OrthographicViewAt(glm::vec3 eye, glm::vec3 target, float halfHeight, float aspect, float depth);

void AddLight(const Light& light, LightSet& lights);
/// With no ambient light a soft default one, and with no directional or point light a default
/// sun from above the side the game's cameras look from.
void AddDefaultLights(LightSet& lights);

/// Adds one look (if it shows anything) to the opaque or transparent list.
void AddLook(const MeshLook& look, SceneDrawList& list);
/// Sorts the opaque looks front to back along the list's view (so the depth test spares the
/// pixels they hide) and the transparent ones back to front.
void SortForDrawing(SceneDrawList& list);
/// Leaves out the looks that lie wholly outside the list's view.
void CullOutsideView(SceneDrawList& list);

/// Fills `list` with everything the main camera of `engine` shows.
void BuildSceneDrawList(const Engine& engine, SceneDrawList& list);

}  // namespace tarvolo
