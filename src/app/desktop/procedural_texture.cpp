/*
 * Paints a small grey texture whose pattern and contrast follow from a material's texture name.
 * The name is lowercased and searched for key words to choose a pattern, Brightness gives each
 * pixel a value from 0 to 1, and that value is spread between a dark shade taken from the name's
 * hash and full white.
 */
#include "app/desktop/procedural_texture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

namespace tarvolo {

namespace {

enum class Pattern { Bands, Checker, Diagonal };

constexpr std::array<std::string_view, 6> kBandWords = {"road", "stripe", "line", "arrow", "belt", "lane"};
constexpr std::array<std::string_view, 4> kCheckerWords = {"check", "grid", "tile", "floor"};
constexpr float kLight = 1.0f;
constexpr float kDark = 0.7f;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

template <std::size_t N>
bool HasAny(const std::string& text, const std::array<std::string_view, N>& words) {
  // Matches anywhere in the name, so "crossroads" counts as a road.
  return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return text.find(word) != std::string::npos; });
}

Pattern PatternOf(const std::string& lowerName) {
  // Bands are tested first and win when a name fits both lists: "floor_stripe" gets bands.
  if (HasAny(lowerName, kBandWords)) return Pattern::Bands;
  if (HasAny(lowerName, kCheckerWords)) return Pattern::Checker;
  return Pattern::Diagonal;
}

/// A soft square wave: 1 on the first half of each period, 0 on the second, with blurred edges.
float Wave(float t) {
  const float phase = t - std::floor(t);
  const float edge = 0.06f;
  // The rise spans phase 0 to 0.06, the fall 0.47 to 0.53. Phase 0.03 therefore gives 0.5, 0.25
  // gives 1 and 0.5 gives 0.5 again.
  const float rise = std::clamp(phase / edge, 0.0f, 1.0f);
  const float fall = std::clamp((0.5f - phase) / edge + 0.5f, 0.0f, 1.0f);
  return std::min(rise, fall);
}

float Brightness(Pattern pattern, float u, float v) {
  switch (pattern) {
    // All three patterns fit a whole number of periods into the texture, so it repeats without a
    // seam: four bands of 16 pixels' period, a 4 x 4 board of 16-pixel squares, or two diagonal
    // periods along each axis.
    case Pattern::Bands: return Wave(u * 4);
    case Pattern::Checker: return (static_cast<int>(u * 4) + static_cast<int>(v * 4)) % 2 == 0 ? 1.0f : 0.0f;
    case Pattern::Diagonal: return Wave((u + v) * 2);
  }
  return 1;
}

}  // namespace

TextureImage MakeProceduralTexture(std::string_view name) {
  const std::string lowerName = Lower(name);
  const Pattern pattern = PatternOf(lowerName);
  // Each name gets its own depth of shade, so two textured materials differ a little.
  const float dark = kDark + 0.15f * static_cast<float>(std::hash<std::string>{}(lowerName) % 100) / 100.0f;

  TextureImage image;
  image.width = image.height = kProceduralTextureSize;
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Samples at pixel centres: pixel 15 of 64 has u * 4 = 0.97 and pixel 16 has 1.03, so a
      // checker square changes exactly between them.
      const float u = (x + 0.5f) / image.width, v = (y + 0.5f) / image.height;
      // A brightness of 0 gives the dark shade and 1 gives white. With a dark of 0.76 the bytes
      // run from 194 to 255.
      const float level = dark + (kLight - dark) * Brightness(pattern, u, v);
      const auto byte = static_cast<std::uint8_t>(std::lround(level * 255));
      std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      pixel[0] = pixel[1] = pixel[2] = byte;
      pixel[3] = 255;
    }
  }
  return image;
}

}  // namespace tarvolo
