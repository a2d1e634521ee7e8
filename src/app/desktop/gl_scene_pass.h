// Draws a SceneDrawList with OpenGL: the looks with the scene's lights (opaque ones first,
// then the ones that blend, back to front; the aim fan with a program of its own), then the
// particles. It keeps the primitive
// meshes (built once per shape) and the procedural textures (once per name) on the GPU.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/desktop/gl_api.h"
#include "app/desktop/gl_program.h"
#include "app/desktop/scene_draw_list.h"

namespace tarvolo {

class GlScenePass {
 public:
  GlScenePass() = default;
  ~GlScenePass();
  GlScenePass(const GlScenePass&) = delete;
  GlScenePass& operator=(const GlScenePass&) = delete;

  /// Needs a current GL context; false when a shader does not build.
  bool Init();
  /// Draws into the bound framebuffer and viewport, over what is there (the caller clears).
  void Draw(const SceneDrawList& list);

 private:
  struct GpuMesh {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
  };
  struct MeshUniforms {
    GLint model = -1, normalMatrix = -1, viewProjection = -1, uvScale = -1, uvOffset = -1;
    GLint color = -1, lit = -1, textured = -1, texture = -1, fanParams = -1;
    GLint ambient = -1, directionalCount = -1, directionalDirection = -1, directionalColor = -1;
    GLint pointCount = -1, pointPosition = -1, pointColor = -1, pointRange = -1;
    GLint eyePosition = -1, eyeForward = -1, orthographic = -1;
  };

  /// A program that draws looks, and where its uniforms are.
  struct LooksProgram {
    GlProgram program;
    MeshUniforms uniforms;
  };

  /// The looks' program, or with `aimFan` the aim fan's (the same shading plus the fan's paint
  /// and depth).
  static bool BuildLooks(LooksProgram& looks, const char* name, bool aimFan);
  const GpuMesh& MeshFor(LookShape shape, int variant);
  GLuint TextureFor(const std::string& name);
  void SetFrameUniforms(const LooksProgram& looks, const SceneDrawList& list);
  void DrawLooks(const std::vector<MeshDraw>& draws);
  void DrawParticles(const SceneDrawList& list);

  LooksProgram looks_;
  LooksProgram fanLooks_;
  GlProgram particleProgram_;
  GLint particleViewProjection_ = -1, particleRight_ = -1, particleUp_ = -1;
  std::map<std::pair<LookShape, int>, GpuMesh> meshes_;
  std::unordered_map<std::string, GLuint> textures_;
  GLuint particleArray_ = 0, particleBuffer_ = 0;
  std::size_t particleCapacity_ = 0;  // particles the buffer holds
};

}  // namespace tarvolo
