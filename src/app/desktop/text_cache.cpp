/*
 * Keeps the layouts of drawn texts and the GL copy of the glyph atlas between frames. Layout finds
 * or makes an entry and stamps it with the current frame, and EndFrame advances that count and
 * sweeps out entries with old stamps. AtlasTexture uploads what the atlas has gained, so it
 * belongs after the glyphs of the frame were added.
 */
#include "app/desktop/text_cache.h"

#include <algorithm>
#include <cmath>

namespace tarvolo {

namespace {

constexpr long kKeepFrames = 180;  // three seconds at 60 frames per second
// The sweep walks the whole map, so it runs only on each 60th frame. An unused layout therefore
// goes 181 to 240 frames after its last use.
constexpr long kEvictEveryFrames = 60;
constexpr int kLargestPixelSize = 400;

int WholePixels(float value) { return std::clamp(static_cast<int>(std::lround(value)), 1, kLargestPixelSize); }

}  // namespace

TextCache::TextCache(std::string assetRoot) : fonts_(std::move(assetRoot)) {}

TextCache::~TextCache() {
  // Deleting needs the GL context to be current. A cache that never made its texture makes no GL
  // call here.
  if (texture_) glDeleteTextures(1, &texture_);
}

const FontFace* TextCache::FaceOf(const Text& text) { return fonts_.Face(text.font, text.bold); }

const TextLayout* TextCache::Layout(const Text& text, Vector2 boxPixels, float pixelsPerUnit) {
  const FontFace* face = FaceOf(text);
  if (!face || text.text.empty()) return nullptr;
  const TextFit fit = FitOf(text, pixelsPerUnit);
  const int fontSize = WholePixels(fit.fontSize);
  // Keeps the lower limit from passing the font size itself.
  const int minFontSize = std::min(fontSize, WholePixels(fit.minFontSize));
  const int width = static_cast<int>(std::lround(boxPixels.x));
  const int height = static_cast<int>(std::lround(boxPixels.y));
  const int alignment = static_cast<int>(text.alignment);
  // The view borrows its strings, so a hit copies none; only a miss builds an owning Key.
  const KeyView key{text.text, text.font, text.bold, width, height, fontSize, minFontSize, text.wrap, alignment};
  auto found = layouts_.find(key);
  if (found == layouts_.end()) {
    // Laid out from the rounded values in the key, not the exact ones, so the result is right for
    // each text that shares the entry.
    const TextFit pixels{static_cast<float>(fontSize), static_cast<float>(minFontSize), text.wrap, text.alignment, 1};
    Entry entry{LayOutText(*face, text.text, {{0, 0}, {static_cast<float>(width), static_cast<float>(height)}}, pixels),
                frame_};
    found = layouts_
                .emplace(Key{text.text, text.font, text.bold, width, height, fontSize, minFontSize, text.wrap, alignment},
                         std::move(entry))
                .first;
  }
  found->second.lastUsedFrame = frame_;
  // Map nodes do not move, so the pointer outlives later insertions, until EndFrame drops the
  // entry.
  return &found->second.layout;
}

GLuint TextCache::AtlasTexture() {
  const int side = atlas_.side();
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Atlas rows are packed one byte per pixel; GL's default of 4 would expect padded rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.coverage().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas_.MarkUploaded();
  } else if (atlas_.changed()) {
    // Only the rows that have new glyphs go to the GPU.
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int top = atlas_.changedTop();
    // With changed rows 10 up to 14, this sends 4 rows, read from byte 10 * side.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, side, atlas_.changedBottom() - top, GL_RED, GL_UNSIGNED_BYTE,
                    atlas_.coverage().data() + static_cast<std::size_t>(top) * side);
    atlas_.MarkUploaded();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return texture_;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kEvictEveryFrames != 0) return;
  std::erase_if(layouts_, [this](const auto& item) { return frame_ - item.second.lastUsedFrame > kKeepFrames; });
}

}  // namespace tarvolo
