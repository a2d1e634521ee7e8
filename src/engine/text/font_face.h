// One TrueType face read with stb_truetype: its metrics and its glyphs, at any size. It needs
// nothing but the font's bytes, so the desktop renderer, a browser build and the layout
// checks all measure text the same way.
//
//   std::shared_ptr<FontFace> face = FontFace::Load("assets/Fonts/DejaVuSans.ttf");
//   float width = face->Advance(U'A', 32) + face->Kerning(U'A', U'V', 32);
//   GlyphBitmap glyph = face->Rasterise(U'A', 32);
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tarvolo {

/// A glyph's coverage, one byte per pixel, rows from the top.
struct GlyphBitmap {
  int width = 0, height = 0;
  /// From the pen position on the baseline to the bitmap's top left corner, in pixels (y up).
  int left = 0, top = 0;
  std::vector<std::uint8_t> coverage;
};

class FontFace {
 public:
  /// The face in `file`, or nullptr (logged) when it cannot be read or is no TrueType font.
  static std::shared_ptr<FontFace> Load(const std::filesystem::path& file);
  /// The face in `bytes`, or nullptr when they hold none.
  static std::shared_ptr<FontFace> FromBytes(std::vector<std::uint8_t> bytes);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  /// Metrics at a font size (the em height, in any unit): above and below the baseline
  /// (both positive) and the distance between two lines' baselines.
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineHeight(float size) const { return Ascent(size) + Descent(size); }

  /// How far the pen moves after the character, and the kerning between two neighbours.
  float Advance(char32_t character, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  /// False when the face has no glyph for the character (it draws the face's missing-glyph box).
  bool HasGlyph(char32_t character) const;

  /// The character's glyph at `pixelSize` pixels per em.
  GlyphBitmap Rasterise(char32_t character, float pixelSize) const;

 private:
  struct Internals;
  explicit FontFace(std::unique_ptr<Internals> internals);
  int GlyphIndex(char32_t character) const;
  float Scale(float size) const;

  std::unique_ptr<Internals> internals_;
  mutable std::unordered_map<char32_t, int> glyphIndices_;
  mutable std::unordered_map<char32_t, int> advances_;  // font units
};

}  // namespace tarvolo
