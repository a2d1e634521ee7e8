// The identifier of this installation of the game: made up once, at random, and kept in the
// data directory, so it stays the same from run to run until the data directory is removed.
#pragma once

#include <filesystem>
#include <string>

namespace tarvolo {

inline constexpr const char* kDeviceIdFileName = "device_id";
inline constexpr std::size_t kDeviceIdLength = 32;  // hex digits: 128 random bits

/// Reads the identifier kept in `dataDir`, or makes and keeps a new one when there is none
/// (or what is there is not one of ours). When it cannot be kept, the new identifier still
/// serves this run, with a warning in the log.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir);

}  // namespace tarvolo
