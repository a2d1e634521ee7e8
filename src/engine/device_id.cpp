#include "engine/device_id.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/text_resources.h"

namespace tarvolo {

namespace {

bool IsDeviceId(std::string_view text) {
  return text.size() == kDeviceIdLength &&
         std::all_of(text.begin(), text.end(), [](char digit) { return std::isxdigit(static_cast<unsigned char>(digit)); });
}

std::string RandomHex(std::size_t digits) {
  // std::random_device reads the system's entropy source (/dev/urandom or the CPU's).
  std::random_device entropy;
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string text(digits, '0');
  for (char& digit : text) digit = "0123456789abcdef"[nibble(entropy)];
  return text;
}

// Written beside the final name and renamed over it, so a run killed half-way never leaves
// half an identifier behind.
bool KeepDeviceId(const std::filesystem::path& file, const std::string& id) {
  std::filesystem::path partial = file;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << id << '\n';
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, file, error);
  return !error;
}

}  // namespace

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kDeviceIdFileName;
  if (std::optional<std::string> kept = ReadTextFile(file)) {
    std::string id = kept->substr(0, kept->find_first_of("\r\n"));
    if (IsDeviceId(id)) return id;
    spdlog::warn("{} holds no device identifier; making a new one", file.string());
  }
  std::string id = RandomHex(kDeviceIdLength);
  if (!KeepDeviceId(file, id)) spdlog::warn("cannot keep the device identifier in {}", file.string());
  return id;
}

}  // namespace tarvolo
