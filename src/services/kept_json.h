// The JSON files the game keeps for itself (settings, pending reminders, the remote
// configuration's cache) are read as untrusted: a crash, a full disk or a hand edit may have
// left anything in them. A file that is not JSON, or JSON of the wrong shape, is moved aside
// byte for byte and the game goes on with defaults.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tarvolo {

/// The JSON document in `file`: nullopt when there is no file, and also (after moving the
/// file aside with a warning) when the file cannot be read or holds no JSON.
std::optional<nlohmann::json> ReadKeptJson(const std::filesystem::path& file);

/// Reads `object[key]` into `out` when it is there: true when it is absent (`out` keeps its
/// value) or of the kind of `out`, false when it is of another kind.
bool ReadField(const nlohmann::json& object, std::string_view key, std::string& out);
bool ReadField(const nlohmann::json& object, std::string_view key, bool& out);
bool ReadField(const nlohmann::json& object, std::string_view key, std::int64_t& out);

}  // namespace tarvolo
