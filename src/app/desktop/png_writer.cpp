/*
 * Encodes pixels as a PNG in memory and writes the result to disk. EncodePng checks the sizes,
 * puts a filter byte before each row, compresses everything in one go and wraps it in chunks
 * through PutChunk. An empty vector is its one sign of failure, which WritePng turns into a log
 * entry and false.
 */
#include "app/desktop/png_writer.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <string_view>

#include <spdlog/spdlog.h>

namespace tarvolo {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Emits the highest byte first, as PNG requires: 768 becomes 0, 0, 3, 0.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers the type and the data but not
  // the length.
  const std::size_t typeStart = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, int channels, std::span<const std::uint8_t> pixels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return {};
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  // The row copies below rely on this exact match: a 2 x 2 RGB image needs 6 * 2 = 12 bytes.
  if (pixels.size() != rowBytes * height) return {};

  // Every row starts with filter type 0 (none): screenshots compress well enough without.
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * height);
  for (int row = 0; row < height; ++row) {
    raw.push_back(0);
    const auto start = pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
    raw.insert(raw.end(), start, start + static_cast<std::ptrdiff_t>(rowBytes));
  }
  // packedSize goes into compress2 as the buffer's capacity and comes back as the bytes used,
  // hence the resize afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) return {};
  packed.resize(packedSize);

  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // Eight bits a channel, colour type 6 (RGBA) or 2 (RGB), then the standard compression and
  // filter methods and no interlacing.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});

  std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});
  return file;
}

bool WritePng(const std::filesystem::path& path, int width, int height, int channels,
              std::span<const std::uint8_t> pixels) {
  // Encoding comes before the file is opened, so bad input does not truncate an existing file.
  const std::vector<std::uint8_t> file = EncodePng(width, height, channels, pixels);
  if (file.empty()) {
    spdlog::error("cannot encode a {}x{} image for {}", width, height, path.string());
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // A failed open leaves the stream in a failed state, so this check catches that as well as a
  // failed write.
  if (!out) {
    spdlog::error("cannot write {}", path.string());
    return false;
  }
  return true;
}

}  // namespace tarvolo
