/*
 * Works out the two folders the game keeps its files in and, as a separate step, makes them on
 * disk. Resolving takes the variables from a PathEnvironment instead of reading them itself; it
 * turns to the system only for a missing home folder or to make an override absolute.
 */
#include "app/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include <spdlog/spdlog.h>

namespace tarvolo {

namespace {

constexpr const char* kGameFolder = "tarvolo";

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// An empty HOME counts as unset. The account's password entry comes next and the current directory
// last.
std::filesystem::path HomeDir(const PathEnvironment& environment) {
  if (environment.home && !environment.home->empty()) return *environment.home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return std::filesystem::current_path();
}

// The XDG base directory rules: an unset, empty or relative value means the default.
std::filesystem::path BaseDir(const std::optional<std::string>& variable, const PathEnvironment& environment,
                              const char* defaultBelowHome) {
  // An empty path is not absolute, so this one test turns down empty values as well as relative
  // ones.
  if (variable && std::filesystem::path(*variable).is_absolute()) return *variable;
  return HomeDir(environment) / defaultBelowHome;
}

}  // namespace

PathEnvironment PathEnvironment::OfThisProcess() {
  return {Variable("HOME"), Variable("XDG_DATA_HOME"), Variable("XDG_CONFIG_HOME")};
}

GamePaths ResolveGamePaths(const std::optional<std::filesystem::path>& dataDirOverride,
                           const PathEnvironment& environment) {
  if (dataDirOverride) {
    // With an error code, a failure keeps the path as given instead of throwing. Started in /tmp,
    // "save" becomes /tmp/save, with settings in /tmp/save/config.
    std::error_code error;
    std::filesystem::path root = std::filesystem::absolute(*dataDirOverride, error);
    if (error) root = *dataDirOverride;
    return {root, root / "config"};
  }
  return {BaseDir(environment.xdgDataHome, environment, ".local/share") / kGameFolder,
          BaseDir(environment.xdgConfigHome, environment, ".config") / kGameFolder};
}

bool CreateGamePaths(const GamePaths& paths) {
  for (const std::filesystem::path& folder : {paths.dataDir, paths.configDir}) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Folders that exist already give no error, so calling this on every start works.
    if (error || !std::filesystem::is_directory(folder)) {
      spdlog::error("cannot create the folder {}: {}", folder.string(),
                    error ? error.message() : "a file of that name is in the way");
      return false;
    }
  }
  return true;
}

}  // namespace tarvolo
