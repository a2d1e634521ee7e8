/*
 * Checks the kind and shape of a JSON value before converting it, and on a mismatch describes what
 * was expected and what was found. The vector and colour readers collect their parts in local
 * storage first, so a refused value leaves the caller's output untouched. Quaternions go through
 * the Vector3 reader, and lists reach these readers item by item through field_json.
 */
#include "engine/template/field_reader.h"

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace tarvolo {

namespace {
bool Fail(std::string& error, const char* expected, const nlohmann::json& value) {
  error = std::string("expected ") + expected + ", got " + value.dump();
  return false;
}

// Stops at the first item that is not a number, so `out` may be partly filled on failure. It must
// have room for `count` floats.
bool ReadFloats(const nlohmann::json& value, float* out, std::size_t count, std::string& error, const char* what) {
  if (!value.is_array() || value.size() != count) return Fail(error, what, value);
  for (std::size_t index = 0; index < count; ++index) {
    if (!value[index].is_number()) return Fail(error, what, value);
    out[index] = value[index].get<float>();
  }
  return true;
}

// Reads pairs of hex digits starting at positions 1, 3, 5 and, for nine characters, 7. "#ff8000"
// gives 255, 128, 0 and keeps the preset alpha of 255.
bool ReadHexColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  int channels[4] = {0, 0, 0, 255};
  for (std::size_t index = 0; index * 2 + 1 < text.size(); ++index) {
    std::string pair = text.substr(1 + index * 2, 2);
    char* end = nullptr;
    long channel = std::strtol(pair.c_str(), &end, 16);
    // strtol stops at the first character it cannot use: "1g" ends after one character and is
    // refused.
    if (end != pair.c_str() + 2) return false;
    channels[index] = static_cast<int>(channel);
  }
  out = Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
  return true;
}
}  // namespace

namespace field_json {
bool IsNull(const nlohmann::json& value) { return value.is_null(); }

bool ListSize(const nlohmann::json& value, std::size_t& size, std::string& error) {
  if (!value.is_array()) return Fail(error, "a list", value);
  size = value.size();
  return true;
}

// Does no checking of its own: `value` must be a list and `index` below the size that ListSize
// gave.
const nlohmann::json& ListItem(const nlohmann::json& value, std::size_t index) { return value[index]; }
}  // namespace field_json

bool FieldReader<float>::Read(const nlohmann::json& value, float& out, std::string& error) {
  if (!value.is_number()) return Fail(error, "a number", value);
  out = value.get<float>();
  return true;
}

bool FieldReader<int>::Read(const nlohmann::json& value, int& out, std::string& error) {
  if (value.is_number_integer()) {
    out = value.get<int>();
    return true;
  }
  // A number written with a decimal point still counts as whole if it has no fraction: 3.0 is read
  // as 3, while 3.5 is refused.
  if (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>()) {
    out = static_cast<int>(value.get<double>());
    return true;
  }
  return Fail(error, "a whole number", value);
}

bool FieldReader<bool>::Read(const nlohmann::json& value, bool& out, std::string& error) {
  if (!value.is_boolean()) return Fail(error, "true or false", value);
  out = value.get<bool>();
  return true;
}

bool FieldReader<std::string>::Read(const nlohmann::json& value, std::string& out, std::string& error) {
  if (!value.is_string()) return Fail(error, "a string", value);
  out = value.get<std::string>();
  return true;
}

bool FieldReader<Vector2>::Read(const nlohmann::json& value, Vector2& out, std::string& error) {
  float parts[2];
  if (!ReadFloats(value, parts, 2, error, "[x, y]")) return false;
  out = {parts[0], parts[1]};
  return true;
}

bool FieldReader<Vector3>::Read(const nlohmann::json& value, Vector3& out, std::string& error) {
  float parts[3];
  if (!ReadFloats(value, parts, 3, error, "[x, y, z]")) return false;
  out = {parts[0], parts[1], parts[2]};
  return true;
}

bool FieldReader<Quaternion>::Read(const nlohmann::json& value, Quaternion& out, std::string& error) {
  Vector3 degrees;
  // A wrong shape is reported as a missing [x, y, z], the form in which the angles are written.
  if (!FieldReader<Vector3>::Read(value, degrees, error)) return false;
  out = Quaternion::Euler(degrees);
  return true;
}

bool FieldReader<Color>::Read(const nlohmann::json& value, Color& out, std::string& error) {
  const char* expected = "a colour \"#rrggbb\", \"#rrggbbaa\", [r, g, b] or [r, g, b, a]";
  if (value.is_string()) {
    if (ReadHexColor(value.get<std::string>(), out)) return true;
    return Fail(error, expected, value);
  }
  // Starting from ones makes a three-channel colour opaque, since only the first three parts are
  // overwritten.
  float parts[4] = {1, 1, 1, 1};
  // Anything but an array counts as zero channels, so it fails the next check with the same
  // message.
  std::size_t count = value.is_array() ? value.size() : 0;
  if (count != 3 && count != 4) return Fail(error, expected, value);
  if (!ReadFloats(value, parts, count, error, expected)) return false;
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

bool FieldReader<MethodArg>::Read(const nlohmann::json& value, MethodArg& out, std::string& error) {
  // Integers are tested before numbers in general because is_number also accepts them: 2 is passed
  // as an int, 2.0 as a float.
  if (value.is_boolean()) out = value.get<bool>();
  else if (value.is_number_integer()) out = value.get<int>();
  else if (value.is_number()) out = value.get<float>();
  else if (value.is_string()) out = value.get<std::string>();
  else return Fail(error, "a number, true/false or a string", value);
  return true;
}

}  // namespace tarvolo
