// A damaged file the game reads is never thrown away: it is moved aside, byte for byte, to a
// timestamped name beside it ("<file>.corrupt-YYYYMMDD-HHMMSS"), where the player or a
// developer can still look at it, and the game goes on with a fresh one.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace tarvolo {

/// Moves `file` to a free timestamped name beside it, and the companion files named
/// `file` + suffix (a database's "-wal", "-shm") with it. Logs one warning that names both
/// places and `why`. The new path, or empty (with an error in the log) when the move failed.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view why,
                                std::initializer_list<std::string_view> companionSuffixes = {});

}  // namespace tarvolo
