/*
 * Replaces variables in place throughout a JSON tree, walking array elements and object values but
 * not keys. A string that is one whole variable takes over its value and type, while other strings
 * go through Interpolate and stay strings. The first name without a value ends the walk, leaving
 * the description partly replaced.
 */
#include "engine/template/template_variables.h"

#include <cctype>

#include <nlohmann/json.hpp>

namespace tarvolo {

namespace {
bool IsVariableName(const std::string& text) {
  if (text.empty()) return false;
  for (char letter : text) {
    // The cast matters: isalnum is undefined for a negative char.
    if (!std::isalnum(static_cast<unsigned char>(letter)) && letter != '_') return false;
  }
  return true;
}

bool LookUp(const std::string& name, const nlohmann::json& variables, const nlohmann::json*& value,
            std::string& error) {
  auto found = variables.find(name);
  if (found == variables.end()) {
    error = "variable '" + name + "' has no value";
    return false;
  }
  value = &*found;
  return true;
}

bool Interpolate(std::string& text, const nlohmann::json& variables, std::string& error) {
  std::string result;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t open = text.find("${", at);
    if (open == std::string::npos) break;
    std::size_t close = text.find('}', open);
    // An unclosed "${" stays in the text as it is.
    if (close == std::string::npos) break;
    const nlohmann::json* value = nullptr;
    if (!LookUp(text.substr(open + 2, close - open - 2), variables, value, error)) return false;
    // With id = 7, "Enemy_${id}!" has open 6 and close 10, so "id" is looked up and the result is
    // "Enemy_7!". Inserted text is not searched again.
    result += text.substr(at, open - at);
    result += value->is_string() ? value->get<std::string>() : value->dump();
    at = close + 1;
  }
  text = result + text.substr(at);
  return true;
}
}  // namespace

bool SubstituteVariables(nlohmann::json& description, const nlohmann::json& variables, std::string& error) {
  if (description.is_string()) {
    std::string text = description.get<std::string>();
    if (text.size() > 1 && text[0] == '$' && IsVariableName(text.substr(1))) {
      const nlohmann::json* value = nullptr;
      if (!LookUp(text.substr(1), variables, value, error)) return false;
      description = *value;
      return true;
    }
    if (!Interpolate(text, variables, error)) return false;
    description = text;
    return true;
  }
  if (description.is_array() || description.is_object()) {
    for (auto& element : description) {
      if (!SubstituteVariables(element, variables, error)) return false;
    }
  }
  return true;
}

}  // namespace tarvolo
