#include "engine/text_resources.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/engine.h"

namespace tarvolo {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return content;
}

bool IsResourcePath(std::string_view resourcePath) {
  if (resourcePath.empty() || resourcePath.find('\0') != std::string_view::npos) return false;
  const std::filesystem::path path(resourcePath);
  if (path.has_root_path()) return false;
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
  withExtension += ".txt";
  if (std::optional<std::string> text = ReadTextFile(withExtension)) return text;
  return ReadTextFile(file);
}

std::optional<std::string> LoadTextResource(const Engine& engine, std::string_view resourcePath) {
  return LoadTextResource(std::filesystem::path(engine.assetRoot()), resourcePath);
}

}  // namespace tarvolo
