// Draws a UiDrawList over the frame with OpenGL: plain, rounded and round shapes are cut in
// the fragment shader (corners keep their radius in pixels at any size), radial fills too;
// texts are drawn glyph by glyph from the TextCache's atlas, one draw per text, and item
// icons come from an IconTextures source.
#pragma once

#include <string>
#include <vector>

#include "app/desktop/gl_api.h"
#include "app/desktop/gl_program.h"
#include "app/desktop/ui_draw_list.h"

namespace tarvolo {

class TextCache;

/// Where the UI gets an item icon's texture from.
class IconTextures {
 public:
  virtual ~IconTextures() = default;
  /// The icon rendered from the template, or 0 while it is not ready or has no model (the
  /// image is then drawn as a rounded rectangle).
  virtual GLuint IconTexture(const std::string& templatePath, IconView view) = 0;
};

class GlUiPass {
 public:
  GlUiPass() = default;
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  bool Init();
  /// Draws into the bound framebuffer, whose size in pixels is `screen`.
  void Draw(const UiDrawList& list, Vector2 screen, TextCache& texts, IconTextures* icons);

  /// How the fragment shader paints a quad (its uPaint values).
  enum class Paint : int { Plain = 0, Rounded = 1, Disc = 2, Textured = 3, Glyphs = 4 };

 private:
  struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
  };
  struct Batch {
    Paint paint = Paint::Plain;
    GLuint texture = 0;
    bool flipY = false;
    const UiQuad* quad = nullptr;
    GLsizei vertices = 6;
  };

  /// Adds the quad's vertices and its batch, unless it draws nothing. False when the glyph
  /// atlas ran full on a text.
  bool Prepare(const UiQuad& quad, TextCache& texts, IconTextures* icons);
  bool PrepareText(const UiQuad& quad, TextCache& texts);
  void AddCorners(const std::array<Vector2, 4>& corners, glm::vec4 uvRect);

  GlProgram program_;
  GLint screen_ = -1, color_ = -1, paint_ = -1, size_ = -1, radius_ = -1, texture_ = -1, flipY_ = -1;
  GLint radial_ = -1, fillAmount_ = -1, fillOrigin_ = -1, clockwise_ = -1;
  GLuint vertexArray_ = 0, vertexBuffer_ = 0;
  std::size_t capacity_ = 0;  // vertices the buffer holds
  std::vector<UiVertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace tarvolo
