// The outside services of the desktop game, made from the settings in the config folder and
// keeping their files in the data folder:
//   <config>/settings.json       the settings (written with the defaults when missing)
//   <data>/remote_config.json    the last fetched remote configuration, with its fetch time
//   <data>/notifications.json    the pending reminders
//   <data>/leaderboards.db       the boards' best scores
//   <data>/analytics.jsonl, <data>/attribution.jsonl   the reported events
#pragma once

#include <filesystem>

namespace tarvolo {

class Engine;

inline constexpr const char* kRemoteConfigCacheFileName = "remote_config.json";

/// Reads the settings and puts the desktop implementations of every outside service into
/// `engine`. Call before the first frame.
void InstallDesktopServices(Engine& engine, const std::filesystem::path& dataDir,
                            const std::filesystem::path& configDir);

}  // namespace tarvolo
