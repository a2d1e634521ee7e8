// PNG files of 8-bit RGB or RGBA pixels, compressed with zlib (screenshots).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace tarvolo {

/// The PNG file of `pixels`: `height` rows from top to bottom, each `width` pixels of
/// `channels` bytes (3: RGB, 4: RGBA). Empty when the sizes do not match the pixels.
std::vector<std::uint8_t> EncodePng(int width, int height, int channels, std::span<const std::uint8_t> pixels);

/// Writes EncodePng's result to `path`; false (with an error in the log) when it cannot.
bool WritePng(const std::filesystem::path& path, int width, int height, int channels,
              std::span<const std::uint8_t> pixels);

}  // namespace tarvolo
