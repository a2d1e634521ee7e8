// Text resources of the game (language files and other plain-text data), loaded by resource
// path from the asset root.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolo {

class Engine;

/// The whole content of a regular file, or nullopt when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

/// True for a relative resource path that stays inside the asset root: no "..", no root.
bool IsResourcePath(std::string_view resourcePath);

/// The text resource at `resourcePath` ("Localize/language_english") under `assetRoot`:
/// "<root>/<path>.txt" when it exists, otherwise "<root>/<path>" as it stands. Nullopt when
/// neither can be read or the path leaves the asset root (refused with a warning).
std::optional<std::string> LoadTextResource(const std::filesystem::path& assetRoot, std::string_view resourcePath);
std::optional<std::string> LoadTextResource(const Engine& engine, std::string_view resourcePath);

}  // namespace tarvolo
