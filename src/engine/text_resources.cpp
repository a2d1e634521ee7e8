/*
 * Reads text files below the asset root and repairs their encoding on request. A load checks the
 * resource path first, then tries two file names through the same reader, so a bad path never
 * reaches the disk. Loading returns the bytes as they are; a caller that needs well-formed UTF-8
 * passes them through the repair itself.
 */
#include "engine/text_resources.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/engine.h"

namespace tarvolo {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  std::error_code error;
  // The error code overload reports a failed lookup as false instead of throwing, and directories
  // are turned away here.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return content;
}

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when there is none.
std::size_t ValidSequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  // The text must not be empty, as its first byte is read unchecked.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the first continuation byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {  // no overlong form (E0), no surrogate (ED)
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {  // no overlong form (F0), nothing past U+10FFFF (F4)
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The size test comes first so that byte(1) is not read past the end.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t at = 2; at < length; ++at) {
    if (byte(at) < 0x80 || byte(at) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string valid;
  valid.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = ValidSequenceLength(text);
    if (length == 0) {
      valid += kReplacement;
      // One byte is dropped and the rest examined afresh, so E2 82 41 becomes two replacements
      // followed by 'A'.
      text.remove_prefix(1);
    } else {
      valid += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return valid;
}

bool IsResourcePath(std::string_view resourcePath) {
  if (resourcePath.empty() || resourcePath.find('\0') != std::string_view::npos) return false;
  const std::filesystem::path path(resourcePath);
  if (path.has_root_path()) return false;
  // Whole components are compared, so a name such as "a..b" passes while "a/../b" does not.
  for (const std::filesystem::path& part : path) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<std::string> LoadTextResource(const std::filesystem::path& assetRoot, std::string_view resourcePath) {
  if (!IsResourcePath(resourcePath)) {
    spdlog::warn("refused text resource path '{}': it leaves the asset root", resourcePath);
    return std::nullopt;
  }
  std::filesystem::path file = assetRoot / resourcePath;
  std::filesystem::path withExtension = file;
  // This appends to the name rather than replacing an extension: "data.v1" becomes "data.v1.txt".
  withExtension += ".txt";
  if (std::optional<std::string> text = ReadTextFile(withExtension)) return text;
  return ReadTextFile(file);
}

std::optional<std::string> LoadTextResource(const Engine& engine, std::string_view resourcePath) {
  return LoadTextResource(std::filesystem::path(engine.assetRoot()), resourcePath);
}

}  // namespace tarvolo
