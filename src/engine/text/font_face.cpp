/*
 * Reads a TrueType font held in memory and measures or draws its characters at the size asked for.
 * Load limits the file size and passes the bytes to FromBytes, where every face is made after its
 * tables and metrics are checked. Measurements stay in font units and are scaled on each call, so
 * one face serves all sizes. The const lookups fill shared caches without a lock, so threads
 * sharing a face must take turns.
 */
#include "engine/text/font_face.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace tarvolo {

namespace {

// No font the game ships comes near this; a larger file is not read at all.
constexpr std::uintmax_t kLargestFontBytes = 32u << 20;

// Bytes 01 02 give 258. The caller keeps at + count inside the bytes, and count at most 4 to fit
// the result.
std::uint32_t ReadBigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

/// stb_truetype trusts the table directory; a truncated or edited file must not send it
/// reading past the end, so every table has to lie inside the bytes.
bool TablesInside(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 12) return false;
  const std::size_t tables = ReadBigEndian(bytes, 4, 2);
  // The header takes 12 bytes and each table record 16, so 10 tables need at least 172 bytes.
  if (tables == 0 || 12 + tables * 16 > bytes.size()) return false;
  for (std::size_t table = 0; table < tables; ++table) {
    const std::size_t record = 12 + table * 16;
    const std::uint64_t offset = ReadBigEndian(bytes, record + 8, 4);
    const std::uint64_t length = ReadBigEndian(bytes, record + 12, 4);
    // Summed in 64 bits, because two large 32-bit values could wrap around to a small number and
    // pass.
    if (offset + length > bytes.size()) return false;
  }
  return true;
}

}  // namespace

struct FontFace::Internals {
  std::vector<std::uint8_t> bytes;
  // Points into `bytes`, which must therefore not change or move its storage while the face lives.
  stbtt_fontinfo info{};
  float unitsPerEm = 1;
  int ascent = 0, descent = 0;  // font units; descent is negative
};

FontFace::FontFace(std::unique_ptr<Internals> internals) : internals_(std::move(internals)) {}
// Defined here because unique_ptr needs the complete Internals to delete it.
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Load(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kLargestFontBytes) {
    spdlog::error("the font {} cannot be read{}", file.string(), error ? "" : ": too large");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  // If the file cannot be opened, this yields no bytes and FromBytes refuses them.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::shared_ptr<FontFace> face = FromBytes(std::move(bytes));
  if (!face) spdlog::error("the font {} is not a TrueType font the game can read", file.string());
  return face;
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::vector<std::uint8_t> bytes) {
  if (bytes.size() > kLargestFontBytes || !TablesInside(bytes)) return nullptr;
  auto internals = std::make_unique<Internals>();
  internals->bytes = std::move(bytes);
  if (!stbtt_InitFont(&internals->info, internals->bytes.data(), 0)) return nullptr;
  // Scaling one em to one pixel gives 1 / units per em, so a 2048-unit font gives 1/2048 and
  // unitsPerEm becomes 2048. The negated test below also catches NaN.
  const float scale = stbtt_ScaleForMappingEmToPixels(&internals->info, 1);
  if (!(scale > 0) || !std::isfinite(scale)) return nullptr;
  internals->unitsPerEm = 1 / scale;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&internals->info, &internals->ascent, &internals->descent, &lineGap);
  if (internals->ascent - internals->descent <= 0) return nullptr;
  return std::shared_ptr<FontFace>(new FontFace(std::move(internals)));
}

// At size 32 a 2048-unit font scales by 1/64, so an advance of 1280 units becomes 20.
float FontFace::Scale(float size) const { return size / internals_->unitsPerEm; }

float FontFace::Ascent(float size) const { return internals_->ascent * Scale(size); }
float FontFace::Descent(float size) const { return -internals_->descent * Scale(size); }

int FontFace::GlyphIndex(char32_t character) const {
  auto found = glyphIndices_.find(character);
  if (found != glyphIndices_.end()) return found->second;
  const int index = stbtt_FindGlyphIndex(&internals_->info, static_cast<int>(character));
  glyphIndices_.emplace(character, index);
  return index;
}

// Index 0 is the missing glyph in TrueType fonts.
bool FontFace::HasGlyph(char32_t character) const { return GlyphIndex(character) != 0; }

float FontFace::Advance(char32_t character, float size) const {
  auto found = advances_.find(character);
  if (found == advances_.end()) {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&internals_->info, GlyphIndex(character), &advance, &bearing);
    found = advances_.emplace(character, advance).first;
  }
  return found->second * Scale(size);
}

float FontFace::Kerning(char32_t left, char32_t right, float size) const {
  return stbtt_GetGlyphKernAdvance(&internals_->info, GlyphIndex(left), GlyphIndex(right)) * Scale(size);
}

GlyphBitmap FontFace::Rasterise(char32_t character, float pixelSize) const {
  GlyphBitmap glyph;
  const float scale = Scale(pixelSize);
  const int index = GlyphIndex(character);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&internals_->info, index, scale, scale, &x0, &y0, &x1, &y1);
  glyph.width = x1 - x0;
  glyph.height = y1 - y0;
  glyph.left = x0;
  // stb_truetype counts y downwards from the baseline, so y0 = -20 means the bitmap starts 20
  // pixels above it.
  glyph.top = -y0;
  // A space has an empty box: it keeps its offsets but has no coverage.
  if (glyph.width <= 0 || glyph.height <= 0) return {0, 0, x0, -y0, {}};
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
  // The row stride equals the width, so rows are packed without gaps. Scale and index must match
  // those of the box, or the glyph would not fit it.
  stbtt_MakeGlyphBitmap(&internals_->info, glyph.coverage.data(), glyph.width, glyph.height, glyph.width, scale, scale,
                        index);
  return glyph;
}

}  // namespace tarvolo
