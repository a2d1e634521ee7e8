// Decodes the PCM WAV files the game ships (8- or 16-bit, mono or stereo) for an audio device
// that is handed raw samples. Anything else, or a file cut short, decodes as nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvolo {

struct PcmClip {
  int channels = 1;
  int sampleRate = 22050;
  std::vector<std::int16_t> samples;  ///< interleaved
};

std::optional<PcmClip> DecodeWav(std::string_view bytes);

}  // namespace tarvolo
