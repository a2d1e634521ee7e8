/*
 * Packs glyphs into one square coverage image, left to right in rows stacked downwards. Find
 * returns a stored glyph or rasterises and places a new one, widening the band of changed rows
 * that MarkUploaded later empties. It returns null when the glyph does not fit, and Clear makes
 * room by dropping every glyph, which invalidates pointers returned earlier.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>

#include "engine/text/font_face.h"

namespace tarvolo {

namespace {
constexpr int kPadding = 1;  // empty pixels between glyphs, so linear filtering never bleeds
}

GlyphAtlas::GlyphAtlas(int side) : side_(side), coverage_(static_cast<std::size_t>(side) * side, 0) {}

void GlyphAtlas::Clear() {
  glyphs_.clear();
  std::fill(coverage_.begin(), coverage_.end(), 0);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  changedTop_ = 0;
  changedBottom_ = side_;
}

void GlyphAtlas::MarkUploaded() { changedTop_ = changedBottom_ = 0; }

const AtlasGlyph* GlyphAtlas::Find(const FontFace& face, char32_t character, int pixelSize) {
  const Key key{&face, character, pixelSize};
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
  const GlyphBitmap bitmap = face.Rasterise(character, static_cast<float>(pixelSize));
  // Empty glyphs such as a space are stored too, without using room.
  AtlasGlyph glyph{0, 0, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
  if (bitmap.width > 0 && bitmap.height > 0) {
    if (bitmap.width + kPadding > side_ || bitmap.height + kPadding > side_) return nullptr;
    // With side 256 and shelfX_ 250, a glyph 10 wide needs 261 and moves down.
    if (shelfX_ + bitmap.width + kPadding > side_) {  // the row is full: start the next one
      shelfY_ += shelfHeight_;
      shelfX_ = shelfHeight_ = 0;
    }
    if (shelfY_ + bitmap.height + kPadding > side_) return nullptr;
    glyph.x = shelfX_;
    glyph.y = shelfY_;
    for (int row = 0; row < bitmap.height; ++row) {
      std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width, bitmap.width,
                  coverage_.begin() + static_cast<std::ptrdiff_t>(glyph.y + row) * side_ + glyph.x);
    }
    shelfX_ += bitmap.width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, bitmap.height + kPadding);
    const bool hadChanges = changed();
    // An empty band sits at row 0, so taking the minimum with it would stretch every change to the
    // top.
    changedTop_ = hadChanges ? std::min(changedTop_, glyph.y) : glyph.y;
    changedBottom_ = std::max(hadChanges ? changedBottom_ : 0, glyph.y + bitmap.height);
  }
  return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace tarvolo
