// Where the game keeps its files: save data and settings under the XDG base directories
// ($XDG_DATA_HOME/tarvolo, $XDG_CONFIG_HOME/tarvolo), or everything under --data-dir.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvolo {

struct GamePaths {
  std::filesystem::path dataDir;    ///< the profile store, the device identifier, logs of the services
  std::filesystem::path configDir;  ///< settings
};

/// The environment variables the paths depend on; unset ones are nullopt.
struct PathEnvironment {
  std::optional<std::string> home;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> xdgConfigHome;

  static PathEnvironment OfThisProcess();
};

/// The game's folders. With `dataDirOverride` set, both live under it (settings in its
/// "config" folder); otherwise they follow the XDG base directories, whose variables count
/// only when they hold an absolute path.
GamePaths ResolveGamePaths(const std::optional<std::filesystem::path>& dataDirOverride,
                           const PathEnvironment& environment);

/// Creates the folders that are missing; false (with an error in the log) when one cannot be.
bool CreateGamePaths(const GamePaths& paths);

}  // namespace tarvolo
