/*
 * Turns a list of UI quads into textured triangles and draws them in list order, one draw call per
 * batch. Each frame runs in two stages: the CPU stage fills a shared vertex list and a batch list,
 * and the GL stage uploads the vertices once and walks the batches, setting the uniforms for each.
 * Text takes its own path through the CPU stage, because its glyphs must find room in the atlas
 * and a full atlas makes the whole stage start over. Init must have succeeded before Draw, with
 * the same GL context current.
 */
#include "app/desktop/gl_ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/desktop/text_cache.h"

namespace tarvolo {

namespace {

// Rounded sprites: a corner radius of this share of the shorter side, at most this many pixels.
constexpr float kCornerShare = 0.22f;
// The cap takes over once the shorter side passes about 127 pixels: a side of 100 gives a radius
// of 22, while a side of 200 would give 44 and gets 28.
constexpr float kLargestCornerPixels = 28;

// Positions arrive in pixels from the bottom left, so 0 maps to -1 and the full screen size to +1:
// on a screen 1920 wide, x = 960 lands on 0.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For rounded and round shapes `outside` is the distance to the edge in pixels, negative inside,
// and the alpha ramp around it softens the edge over one pixel: -0.5 gives full alpha, 0 gives
// half, 0.5 gives none. The radial fill measures the angle swept from the origin's start: with
// origin 0 (90 degrees) and clockwise, a point straight to the right has swept 90 degrees, so it
// shows once the amount reaches 0.25.
const char* const kUiFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform int uPaint;
uniform vec2 uSize;
uniform float uRadius;
uniform sampler2D uTexture;
uniform int uFlipY;
uniform int uRadial;
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uClockwise;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 color = uColor;
  vec2 p = (vUv - 0.5) * uSize;
  if (uPaint == 1) {
    vec2 q = abs(p) - (uSize * 0.5 - vec2(uRadius));
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    color.a *= clamp(0.5 - outside, 0.0, 1.0);
  } else if (uPaint == 2) {
    float halfSide = 0.5 * min(uSize.x, uSize.y);
    float outside = (length((vUv - 0.5) * 2.0) - 1.0) * halfSide;
    color.a *= clamp(0.5 - outside, 0.0, 1.0);
  } else if (uPaint == 3) {
    color *= texture(uTexture, uFlipY == 1 ? vec2(vUv.x, 1.0 - vUv.y) : vUv);
  } else if (uPaint == 4) {
    color.a *= texture(uTexture, vUv).r;
  }
  if (uRadial == 1) {
    float start = uFillOrigin == 0 ? 90.0 : (uFillOrigin == 1 ? 0.0 : (uFillOrigin == 2 ? -90.0 : 180.0));
    float angle = degrees(atan(p.y, p.x));
    float swept = mod(uClockwise == 1 ? start - angle : angle - start, 360.0);
    if (swept > uFillAmount * 360.0) discard;
  }
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

// An icon starts out as Rounded, and Prepare switches it to Textured only when a texture is there.
GlUiPass::Paint PaintFor(SpritePaint paint) {
  switch (paint) {
    case SpritePaint::Plain: return GlUiPass::Paint::Plain;
    case SpritePaint::Disc: return GlUiPass::Paint::Disc;
    case SpritePaint::Rounded:
    case SpritePaint::Icon: return GlUiPass::Paint::Rounded;
  }
  return GlUiPass::Paint::Plain;
}

}  // namespace

// The names stay 0 until Init creates them, so a pass that was never initialised makes no GL calls
// here. Otherwise the context must still be current.
GlUiPass::~GlUiPass() {
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
}

bool GlUiPass::Init() {
  if (!program_.Build("ui", kUiVertex, kUiFragment)) return false;
  screen_ = program_.Uniform("uScreen");
  color_ = program_.Uniform("uColor");
  paint_ = program_.Uniform("uPaint");
  size_ = program_.Uniform("uSize");
  radius_ = program_.Uniform("uRadius");
  texture_ = program_.Uniform("uTexture");
  flipY_ = program_.Uniform("uFlipY");
  radial_ = program_.Uniform("uRadial");
  fillAmount_ = program_.Uniform("uFillAmount");
  fillOrigin_ = program_.Uniform("uFillOrigin");
  clockwise_ = program_.Uniform("uClockwise");
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  // A vertex array records which buffer its attributes read at the moment they are set, so both
  // are bound first. Draw may later give the same buffer new storage without setting them again.
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  glBindVertexArray(0);
  return true;
}

void GlUiPass::AddCorners(const std::array<Vector2, 4>& corners, glm::vec4 uvRect) {
  // Corners: bottom left, top left, top right, bottom right.
  const UiVertex bottomLeft{{corners[0].x, corners[0].y}, {uvRect.x, uvRect.y}};
  const UiVertex topLeft{{corners[1].x, corners[1].y}, {uvRect.x, uvRect.w}};
  const UiVertex topRight{{corners[2].x, corners[2].y}, {uvRect.z, uvRect.w}};
  const UiVertex bottomRight{{corners[3].x, corners[3].y}, {uvRect.z, uvRect.y}};
  // Two triangles share the diagonal from bottom left to top right. Draw turns face culling off,
  // so mirrored or turned corners still show.
  vertices_.insert(vertices_.end(), {bottomLeft, topLeft, topRight, bottomLeft, topRight, bottomRight});
}

// True also covers text that has nothing to draw, such as one with a scale of zero or no glyphs.
// False is kept for a glyph the atlas could not supply, which makes Draw clear the atlas and
// prepare again.
bool GlUiPass::PrepareText(const UiQuad& quad, TextCache& texts) {
  const float scale = PixelsPerUnit(quad.localToScreen);
  if (scale <= 0) return true;
  // The rect is scaled to pixels before layout, so glyphs are requested at the size they appear on
  // screen instead of being stretched afterwards.
  const TextLayout* layout = texts.Layout(*quad.text, quad.localRect.size() * scale, scale);
  const FontFace* face = texts.FaceOf(*quad.text);
  if (!layout || !face || layout->glyphs.empty()) return true;
  // The layout is in pixels from the rect's bottom left corner; the map takes local units.
  const Affine2D pixelsToScreen =
      quad.localToScreen * Affine2D{1 / scale, 0, 0, 1 / scale, quad.localRect.min.x, quad.localRect.min.y};
  const bool upright = quad.localToScreen.b == 0 && quad.localToScreen.c == 0;
  const int pixelSize = static_cast<int>(std::lround(layout->fontSize));
  const float side = static_cast<float>(texts.atlas().side());
  const std::size_t first = vertices_.size();
  for (const PlacedGlyph& placed : layout->glyphs) {
    const AtlasGlyph* glyph = texts.atlas().Find(*face, placed.character, pixelSize);
    if (!glyph) return false;
    if (glyph->width == 0) continue;
    // The pen plus the glyph's offsets gives its upper left corner, and y grows upwards: with the
    // pen at y = 20, top 9 and height 12, the box runs from 17 to 29.
    const Vector2 topLeft(placed.pen.x + static_cast<float>(glyph->left), placed.pen.y + static_cast<float>(glyph->top));
    const Rect box{{topLeft.x, topLeft.y - static_cast<float>(glyph->height)},
                   {topLeft.x + static_cast<float>(glyph->width), topLeft.y}};
    std::array<Vector2, 4> corners = MapCorners(pixelsToScreen, box);
    if (upright) {
      // Unturned glyphs land on whole pixels, so they stay sharp.
      const Vector2 shift(std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y);
      // All four corners move by the same amount, so the glyph keeps its size: a left edge at 10.3
      // moves everything by -0.3.
      for (Vector2& corner : corners) corner += shift;
    }
    // Atlas rows count downwards from the glyph's top, so the larger v goes to the bottom corners.
    const glm::vec4 uv{glyph->x / side, (glyph->y + glyph->height) / side, (glyph->x + glyph->width) / side,
                       glyph->y / side};
    AddCorners(corners, uv);
  }
  const auto count = static_cast<GLsizei>(vertices_.size() - first);
  // The texture stays 0 because Draw binds the atlas for Glyphs batches. The batch points into the
  // caller's list, which therefore has to stay unchanged until Draw is done.
  if (count > 0) batches_.push_back({Paint::Glyphs, 0, false, &quad, count});
  return true;
}

bool GlUiPass::Prepare(const UiQuad& quad, TextCache& texts, IconTextures* icons) {
  if (quad.text) return PrepareText(quad, texts);
  Batch batch{PaintFor(quad.paint), 0, false, &quad};
  if (quad.paint == SpritePaint::Icon && icons) {
    if (GLuint icon = icons->IconTexture(quad.iconTemplate, quad.iconView)) batch = {Paint::Textured, icon, false, &quad};
  }
  AddCorners(quad.corners, quad.uvRect);
  batches_.push_back(batch);
  return true;
}

void GlUiPass::Draw(const UiDrawList& list, Vector2 screen, TextCache& texts, IconTextures* icons) {
  // A full atlas starts again empty, once a frame: the glyphs of one frame always fit.
  for (int attempt = 0; attempt < 2; ++attempt) {
    vertices_.clear();
    batches_.clear();
    bool complete = true;
    // Prepare stands before the `&&` so that it runs for each quad even after one has failed.
    for (const UiQuad& quad : list.quads) complete = Prepare(quad, texts, icons) && complete;
    if (complete || attempt == 1) break;
    // Clearing makes the texture coordinates already gathered stale, which is why the second
    // attempt rebuilds every quad and not just the text that failed.
    texts.atlas().Clear();
  }
  if (batches_.empty()) return;
  const GLuint glyphs = texts.AtlasTexture();

  // With no depth test, list order alone decides what covers what. These states are not restored,
  // so a pass that runs later has to set its own.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one so that an opaque target stays opaque: half-transparent
  // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(screen_, screen.x, screen.y);
  glUniform1i(texture_, 0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (vertices_.size() > capacity_) {
    // Doubling spares a new allocation for each small growth: 300 vertices reserve room for 600.
    // The old contents are lost, but the upload below rewrites all that is drawn.
    capacity_ = vertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data());
  glActiveTexture(GL_TEXTURE0);

  GLint first = 0;
  for (const Batch& batch : batches_) {
    const UiQuad& quad = *batch.quad;
    glUniform4f(color_, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
    glUniform1i(paint_, static_cast<int>(batch.paint));
    glUniform2f(size_, quad.sizePx.x, quad.sizePx.y);
    glUniform1f(radius_, std::min(kCornerShare * std::min(quad.sizePx.x, quad.sizePx.y), kLargestCornerPixels));
    glUniform1i(flipY_, batch.flipY ? 1 : 0);
    glUniform1i(radial_, quad.radial.enabled ? 1 : 0);
    glUniform1f(fillAmount_, quad.radial.amount);
    glUniform1i(fillOrigin_, quad.radial.origin);
    glUniform1i(clockwise_, quad.radial.clockwise ? 1 : 0);
    if (batch.paint == Paint::Glyphs) glBindTexture(GL_TEXTURE_2D, glyphs);
    else if (batch.texture) glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, first, batch.vertices);
    first += batch.vertices;
  }
  glBindVertexArray(0);
}

}  // namespace tarvolo
