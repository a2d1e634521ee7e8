// The identifier of this installation of the game, which every stored profile value is
// checked against. On a machine that has a machine id (/etc/machine-id) it is derived from
// that id, as systemd advises for application-specific ids: an HMAC-SHA256 keyed with the
// machine id over the game's application key, so the machine id itself is never exposed and
// no file in the data folder can be damaged into a new identity. Only where the machine has
// none is an identifier made up at random and kept in the data folder. An installation that
// already keeps a valid identifier there goes on using it, so its profile stays valid.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvolo {

inline constexpr const char* kDeviceIdFileName = "device_id";
inline constexpr std::size_t kDeviceIdLength = 32;  // hex digits: 128 bits
inline constexpr const char* kMachineIdFile = "/etc/machine-id";

/// The identifier this installation has now, without making one: the one kept in `dataDir`
/// when it is valid, else the one derived from the machine id in `machineIdFile`; nullopt
/// when there is neither.
std::optional<std::string> FindDeviceId(const std::filesystem::path& dataDir,
                                        const std::filesystem::path& machineIdFile = kMachineIdFile);

/// FindDeviceId, or a new random identifier kept in `dataDir` when there is none. When it
/// cannot be kept, the new identifier still serves this run, with a warning in the log.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir,
                                 const std::filesystem::path& machineIdFile = kMachineIdFile);

}  // namespace tarvolo
