/*
 * Renames a damaged file to a timestamped name beside it and reports the outcome through the log
 * and the returned path. The main file goes first, since the names of its companions are built
 * from the target it ends up with.
 */
#include "engine/file_quarantine.h"

#include <ctime>
#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

namespace tarvolo {

namespace {

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

}  // namespace

std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view why,
                                std::initializer_list<std::string_view> companionSuffixes) {
  const std::string stem = ".corrupt-" + LocalTimestamp();
  std::filesystem::path target = WithSuffix(file, stem);
  std::error_code error;
  for (int attempt = 2; std::filesystem::exists(target, error); ++attempt) {
    // Two moves in one second share a timestamp, and a POSIX rename would silently replace the
    // earlier copy. The second becomes "-2", the third "-3".
    target = WithSuffix(file, stem + "-" + std::to_string(attempt));
  }
  std::filesystem::rename(file, target, error);
  if (error) {
    spdlog::error("{} {}, and it cannot be moved aside: {}", file.string(), why, error.message());
    return {};
  }
  // The suffix goes after the complete new name, so "-wal" still matches its moved database.
  for (std::string_view suffix : companionSuffixes) {
    const std::filesystem::path source = WithSuffix(file, suffix);
    if (std::filesystem::exists(source, error)) std::filesystem::rename(source, WithSuffix(target, suffix), error);
  }
  spdlog::warn("{} {}: moved it aside to {} and went on without it", file.string(), why, target.string());
  return target;
}

}  // namespace tarvolo
