// What the fuzz targets share: a check that stops the run with a message (libFuzzer keeps
// the input as a crash), a scratch folder per process for the parsers that read files, and
// the split of one input into several messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolo::fuzz {

/// Stops the run when `holds` is false: libFuzzer saves the input as a crash.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

/// Logging off: a parser that warns on every broken input would spend the run writing.
void QuietLogs();

/// A folder of this process's own, made at first use and removed at exit.
const std::filesystem::path& ScratchDir();

/// The folder `name` inside the scratch folder, emptied: the game moves damaged files aside,
/// and one input's leftovers must not meet the next.
std::filesystem::path EmptyFolder(const std::string& name);

/// Writes `bytes` to `path`, replacing what was there.
void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Cuts an input into messages: each is a two-byte little-endian length and that many bytes;
/// a last piece shorter than its length is taken as it stands.
std::vector<std::span<const std::uint8_t>> SplitMessages(std::span<const std::uint8_t> input);

/// The inverse of SplitMessages, for seeds.
void AppendMessage(std::vector<std::uint8_t>& input, std::span<const std::uint8_t> message);

}  // namespace tarvolo::fuzz
