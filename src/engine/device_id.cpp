#include "engine/device_id.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <random>
#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/text_resources.h"

namespace tarvolo {

namespace {

// The game's own application id, the message of the HMAC: fixed for the life of the game.
constexpr std::array<unsigned char, 16> kApplicationKey = {0x7a, 0x3e, 0x91, 0x0c, 0x5b, 0xd4, 0x42, 0x8f,
                                                           0xa6, 0x1d, 0xe8, 0x73, 0x29, 0xc0, 0x6b, 0xf5};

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

std::optional<std::string> KeptDeviceId(const std::filesystem::path& file) {
  std::optional<std::string> kept = ReadTextFile(file);
  if (!kept) return std::nullopt;
  std::string id = kept->substr(0, kept->find_first_of("\r\n"));
  if (IsDeviceId(id)) return id;
  spdlog::warn("{} holds no device identifier", file.string());
  return std::nullopt;
}

// The machine id is 32 hex digits on one line; an empty or uninitialised one is no id.
std::optional<std::array<unsigned char, 16>> MachineId(const std::filesystem::path& file) {
  std::optional<std::string> text = ReadTextFile(file);
  if (!text) return std::nullopt;
  const std::string line = text->substr(0, text->find_first_of("\r\n"));
  if (!IsDeviceId(line) || line.find_first_not_of('0') == std::string::npos) return std::nullopt;
  std::array<unsigned char, 16> bytes{};
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    bytes[index] = static_cast<unsigned char>(std::stoi(line.substr(index * 2, 2), nullptr, 16));
  }
  return bytes;
}

// As sd_id128_get_machine_app_specific(): the first 128 bits of HMAC-SHA256(machine id,
// application id), marked as a version 4 UUID.
std::optional<std::string> MachineDerivedId(const std::filesystem::path& machineIdFile) {
  const std::optional<std::array<unsigned char, 16>> machine = MachineId(machineIdFile);
  if (!machine) return std::nullopt;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), machine->data(), static_cast<int>(machine->size()), kApplicationKey.data(),
            kApplicationKey.size(), digest.data(), &length) ||
      length < 16) {
    return std::nullopt;
  }
  digest[6] = static_cast<unsigned char>((digest[6] & 0x0F) | 0x40);
  digest[8] = static_cast<unsigned char>((digest[8] & 0x3F) | 0x80);
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string id;
  for (std::size_t index = 0; index < 16; ++index) {
    id += kHexDigits[digest[index] >> 4];
    id += kHexDigits[digest[index] & 0x0F];
  }
  return id;
}

}  // namespace

std::optional<std::string> FindDeviceId(const std::filesystem::path& dataDir,
                                        const std::filesystem::path& machineIdFile) {
  if (std::optional<std::string> kept = KeptDeviceId(dataDir / kDeviceIdFileName)) return kept;
  return MachineDerivedId(machineIdFile);
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir, const std::filesystem::path& machineIdFile) {
  if (std::optional<std::string> found = FindDeviceId(dataDir, machineIdFile)) return *found;
  const std::filesystem::path file = dataDir / kDeviceIdFileName;
  spdlog::info("this machine has no machine id: a device identifier is made up and kept in {}", file.string());
  std::string id = RandomHex(kDeviceIdLength);
  if (!KeepDeviceId(file, id)) spdlog::warn("cannot keep the device identifier in {}", file.string());
  return id;
}

}  // namespace tarvolo
