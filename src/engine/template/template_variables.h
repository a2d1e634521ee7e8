// Per-number values of a template family: a description written once with variables, filled
// in for each member. A JSON string that is exactly "$name" becomes the variable's value (of
// any JSON type); "${name}" inside a longer string becomes its text.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tarvolo {

/// Fills the variables into `description`; false, with the variable named in `error`, when
/// one is not defined.
bool SubstituteVariables(nlohmann::json& description, const nlohmann::json& variables, std::string& error);

}  // namespace tarvolo
