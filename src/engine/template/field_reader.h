// Reading field values of templates and scene layouts from JSON. FieldReader<V>::Read turns
// a JSON value into a V, or explains why it cannot. Game code can specialise it for its own
// value types.
//
// Formats: numbers for float and int (an int must be whole), true/false, strings,
// [x, y] and [x, y, z] for vectors, [x, y, z] Euler degrees for a Quaternion, colours as
// "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] with channels from 0 to 1, arrays for
// lists.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math.h"
#include "engine/method_table.h"

namespace tarvolo {

template <class V>
struct FieldReader;

template <>
struct FieldReader<float> {
  static bool Read(const nlohmann::json& value, float& out, std::string& error);
};
template <>
struct FieldReader<int> {
  static bool Read(const nlohmann::json& value, int& out, std::string& error);
};
template <>
struct FieldReader<bool> {
  static bool Read(const nlohmann::json& value, bool& out, std::string& error);
};
template <>
struct FieldReader<std::string> {
  static bool Read(const nlohmann::json& value, std::string& out, std::string& error);
};
template <>
struct FieldReader<Vector2> {
  static bool Read(const nlohmann::json& value, Vector2& out, std::string& error);
};
template <>
struct FieldReader<Vector3> {
  static bool Read(const nlohmann::json& value, Vector3& out, std::string& error);
};
template <>
struct FieldReader<Quaternion> {
  static bool Read(const nlohmann::json& value, Quaternion& out, std::string& error);
};
template <>
struct FieldReader<Color> {
  static bool Read(const nlohmann::json& value, Color& out, std::string& error);
};
/// An argument of a call by name: a whole number, a number, true/false or a string.
template <>
struct FieldReader<MethodArg> {
  static bool Read(const nlohmann::json& value, MethodArg& out, std::string& error);
};

// The JSON questions the templates here ask, answered out of line so that this header (and
// every component registration) needs only the declaration of nlohmann::json.
namespace field_json {
bool IsNull(const nlohmann::json& value);
/// The number of items of a list; false, with `error` set, when `value` is not a list.
bool ListSize(const nlohmann::json& value, std::size_t& size, std::string& error);
const nlohmann::json& ListItem(const nlohmann::json& value, std::size_t index);
}  // namespace field_json

template <class V>
struct FieldReader<std::vector<V>> {
  static bool Read(const nlohmann::json& value, std::vector<V>& out, std::string& error) {
    std::size_t size = 0;
    if (!field_json::ListSize(value, size, error)) return false;
    out.clear();
    for (std::size_t index = 0; index < size; ++index) {
      V element{};
      if (!FieldReader<V>::Read(field_json::ListItem(value, index), element, error)) {
        error = "item " + std::to_string(index) + ": " + error;
        return false;
      }
      out.push_back(std::move(element));
    }
    return true;
  }
};

}  // namespace tarvolo
