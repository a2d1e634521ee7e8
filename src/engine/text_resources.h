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

/// `text` with every byte that does not belong to a valid UTF-8 sequence (a stray
/// continuation byte, a cut sequence, an overlong form, a surrogate, past U+10FFFF) replaced
/// by U+FFFD, so that every consumer of a text (the screen, a JSON file) can take it.
std::string ValidUtf8(std::string_view text);

/// True for a relative resource path that stays inside the asset root: no "..", no root.
bool IsResourcePath(std::string_view resourcePath);

/// The text resource at `resourcePath` ("Localize/language_english") under `assetRoot`:
/// "<root>/<path>.txt" when it exists, otherwise "<root>/<path>" as it stands. Nullopt when
/// neither can be read or the path leaves the asset root (refused with a warning).
std::optional<std::string> LoadTextResource(const std::filesystem::path& assetRoot, std::string_view resourcePath);
std::optional<std::string> LoadTextResource(const Engine& engine, std::string_view resourcePath);

}  // namespace tarvolo
