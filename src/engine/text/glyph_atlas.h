// The glyphs that texts are drawn with, rasterised once per face, character and pixel size
// and packed in rows into one square coverage image (one byte per pixel) that a renderer
// keeps as a single texture: a frame's texts then cost a lookup per character.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace tarvolo {

class FontFace;

struct AtlasGlyph {
  int x = 0, y = 0;           ///< top left corner in the image, pixels (rows from the top)
  int width = 0, height = 0;  ///< 0 for a glyph with nothing to draw (a space)
  int left = 0, top = 0;      ///< from the pen on the baseline to the top left corner (y up)
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int side = 2048);

  /// The glyph, rasterised on first use; nullptr once the image is full (Clear() and lay
  /// the frame's glyphs out again).
  const AtlasGlyph* Find(const FontFace& face, char32_t character, int pixelSize);
  /// Forgets every glyph.
  void Clear();

  int side() const { return side_; }
  const std::vector<std::uint8_t>& coverage() const { return coverage_; }
  /// Rows [changedTop, changedBottom) have new glyphs since the last MarkUploaded().
  bool changed() const { return changedBottom_ > changedTop_; }
  int changedTop() const { return changedTop_; }
  int changedBottom() const { return changedBottom_; }
  void MarkUploaded();

 private:
  using Key = std::tuple<const FontFace*, char32_t, int>;

  int side_;
  std::vector<std::uint8_t> coverage_;
  std::map<Key, AtlasGlyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int changedTop_ = 0, changedBottom_ = 0;
};

}  // namespace tarvolo
