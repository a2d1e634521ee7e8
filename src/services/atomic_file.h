// Small files the services keep under the data and config folders, written so that a run
// killed half-way leaves either the old content or the new one, never half of it.
#pragma once

#include <filesystem>
#include <string_view>

namespace tarvolo {

/// Writes `content` beside `file` and renames it over `file`, creating the folders above it;
/// false (with a warning in the log) when it cannot.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace tarvolo
