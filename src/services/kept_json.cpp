/*
 * Reads the game's own JSON files without letting bad content throw. ReadKeptJson gives back a
 * parsed document or nullopt, and the ReadField overloads then take single members from it, each
 * passing its own kind test to the shared ReadKind. The shape of the document is left to the
 * caller.
 */
#include "services/kept_json.h"

#include <system_error>

#include "engine/file_quarantine.h"
#include "engine/text_resources.h"

namespace tarvolo {

namespace {

template <class T, class IsKind>
bool ReadKind(const nlohmann::json& object, std::string_view key, T& out, IsKind isKind) {
  // On a value that is not an object, find gives end(), so the field counts as absent and the
  // result is true. Callers check is_object first.
  auto found = object.find(key);
  if (found == object.end()) return true;
  // The test comes before get, which would throw on a wrong kind or quietly convert between
  // numbers.
  if (!isKind(*found)) return false;
  out = found->template get<T>();
  return true;
}

}  // namespace

std::optional<nlohmann::json> ReadKeptJson(const std::filesystem::path& file) {
  std::error_code error;
  // With the error code, a failed check does not throw; it counts as no file, and nothing is moved
  // aside.
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  std::optional<std::string> text = ReadTextFile(file);
  if (!text) {
    MoveAside(file, "cannot be read");
    return std::nullopt;
  }
  // The false turns exceptions off: a syntax error gives a discarded value instead.
  nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
  if (document.is_discarded()) {
    MoveAside(file, "holds no valid JSON");
    return std::nullopt;
  }
  return document;
}

bool ReadField(const nlohmann::json& object, std::string_view key, std::string& out) {
  return ReadKind(object, key, out, [](const nlohmann::json& value) { return value.is_string(); });
}

bool ReadField(const nlohmann::json& object, std::string_view key, bool& out) {
  return ReadKind(object, key, out, [](const nlohmann::json& value) { return value.is_boolean(); });
}

bool ReadField(const nlohmann::json& object, std::string_view key, std::int64_t& out) {
  // A number written as 5.0 is a float to the parser and is refused.
  return ReadKind(object, key, out, [](const nlohmann::json& value) { return value.is_number_integer(); });
}

}  // namespace tarvolo
