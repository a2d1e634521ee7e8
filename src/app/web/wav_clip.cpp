/*
 * Turns the bytes of a RIFF/WAVE file into interleaved 16-bit samples. The decoder walks the
 * chunks in file order, takes the layout from "fmt " and returns at the first "data" chunk that
 * follows a usable format.
 */
#include "app/web/wav_clip.h"

#include <cstring>

namespace tarvolo {

namespace {

std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Little-endian, so the last byte goes in first: 10 00 00 00 in hex gives 16. The caller must
  // have checked that four bytes remain.
  for (int index = 3; index >= 0; --index) value = value << 8 | static_cast<std::uint8_t>(bytes[at + index]);
  return value;
}

std::uint16_t ReadU16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

}  // namespace

std::optional<PcmClip> DecodeWav(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
  PcmClip clip;
  int bitsPerSample = 0;
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint32_t size = ReadU32(bytes, at + 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas body
    // + size could.
    if (size > bytes.size() - body) return std::nullopt;
    if (id == "fmt " && size >= 16) {
      if (ReadU16(bytes, body) != 1) return std::nullopt;  // PCM only
      clip.channels = ReadU16(bytes, body + 2);
      clip.sampleRate = static_cast<int>(ReadU32(bytes, body + 4));
      bitsPerSample = ReadU16(bytes, body + 14);
      haveFormat = (clip.channels == 1 || clip.channels == 2) && clip.sampleRate > 0 &&
                   (bitsPerSample == 8 || bitsPerSample == 16);
    } else if (id == "data" && haveFormat) {
      const std::string_view data = bytes.substr(body, size);
      if (bitsPerSample == 16) {
        clip.samples.resize(data.size() / 2);
        for (std::size_t index = 0; index < clip.samples.size(); ++index) {
          clip.samples[index] = static_cast<std::int16_t>(ReadU16(data, index * 2));
        }
      } else {
        clip.samples.reserve(data.size());
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (const char byte : data) clip.samples.push_back(static_cast<std::int16_t>((static_cast<std::uint8_t>(byte) - 128) << 8));
      }
      return clip;
    }
    // A chunk of 5 bytes therefore advances by 6.
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

}  // namespace tarvolo
