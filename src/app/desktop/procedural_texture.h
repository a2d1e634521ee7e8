// Textures the renderer makes from a material's texture name, since the game ships no image
// files: light patterns that the material's colour tints and whose offset shows scrolling.
//   a name with "road", "stripe", "line", "arrow", "belt" or "lane": bands across u
//   a name with "check", "grid", "tile" or "floor": a checker board
//   any other name: diagonal bands, darker for a name's own shade
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvolo {

struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< rows bottom to top, four bytes a pixel
};

inline constexpr int kProceduralTextureSize = 64;

TextureImage MakeProceduralTexture(std::string_view name);

}  // namespace tarvolo
