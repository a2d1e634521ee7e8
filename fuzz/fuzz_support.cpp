/*
 * Gives the fuzz targets quiet logs, files to feed to parsers, and a framing for several messages
 * in one input. The first ScratchDir call makes the root folder under which EmptyFolder clears a
 * named one, and callers then fill it with WriteBytes. A scratch folder or file that cannot be
 * made aborts the run through Require.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <fstream>

#include <spdlog/spdlog.h>

namespace tarvolo::fuzz {

namespace {

struct Scratch {
  Scratch() {
    // mkdtemp replaces the X's in place, so the pattern must be writable and holds the real name
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvolo-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
    path = pattern;
  }
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

void QuietLogs() { spdlog::set_level(spdlog::level::off); }

const std::filesystem::path& ScratchDir() {
  static Scratch scratch;
  return scratch.path;
}

std::filesystem::path EmptyFolder(const std::string& name) {
  const std::filesystem::path folder = ScratchDir() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "a scratch file can be written");
}

std::vector<std::span<const std::uint8_t>> SplitMessages(std::span<const std::uint8_t> input) {
  std::vector<std::span<const std::uint8_t>> messages;
  while (input.size() >= 2) {
    // Low byte first: bytes 05 01 give 261. A lone last byte never gets here and is dropped.
    std::size_t length = input[0] | (std::size_t{input[1]} << 8);
    input = input.subspan(2);
    length = std::min(length, input.size());
    messages.push_back(input.first(length));
    input = input.subspan(length);
  }
  return messages;
}

void AppendMessage(std::vector<std::uint8_t>& input, std::span<const std::uint8_t> message) {
  // Two length bytes hold at most 65535, so a longer message is cut there.
  const std::size_t length = std::min<std::size_t>(message.size(), 0xFFFF);
  input.push_back(static_cast<std::uint8_t>(length & 0xFF));
  input.push_back(static_cast<std::uint8_t>(length >> 8));
  input.insert(input.end(), message.begin(), message.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace tarvolo::fuzz
