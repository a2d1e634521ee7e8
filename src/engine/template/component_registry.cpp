/*
 * Keeps component types by name and their fields by name in maps guarded by one lock. Registration
 * adds a type and then its fields; template compilation can later look both up through pointers
 * that stay valid after the lock is released, because map entries do not move.
 */
#include "engine/template/component_registry.h"

#include <mutex>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace tarvolo {

namespace {
// Registration is rare and happens at start-up, possibly from two game instances' threads at
// once; one lock for every registry keeps it simple.
std::mutex& RegistrationLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

bool ReadEnumValue(const nlohmann::json& json, const std::vector<std::pair<std::string, int>>& names, int& out,
                   std::string& error) {
  for (const auto& [label, value] : names) {
    // Labels match exactly, including case. A number must equal a listed value, and 1.0 is refused
    // because it is not stored as an integer.
    if ((json.is_string() && json.get<std::string>() == label) || (json.is_number_integer() && json.get<int>() == value)) {
      out = value;
      return true;
    }
  }
  error = "expected one of";
  for (const auto& entry : names) error += " \"" + entry.first + "\"";
  error += ", got " + json.dump();
  return false;
}

std::shared_ptr<const nlohmann::json> KeepJson(const nlohmann::json& json) {
  return std::make_shared<const nlohmann::json>(json);
}

const FieldPreparer* ComponentType::FindField(std::string_view field) const {
  std::lock_guard guard(RegistrationLock());
  auto found = fields_.find(field);
  return found != fields_.end() ? &found->second : nullptr;
}

void ComponentType::AddField(std::string field, FieldPreparer preparer) {
  std::lock_guard guard(RegistrationLock());
  // Adding a name twice replaces the earlier preparer.
  fields_[std::move(field)] = std::move(preparer);
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

ComponentType* ComponentRegistry::Add(std::string name, std::type_index type,
                                      std::function<Component*(GameObject&)> factory) {
  std::lock_guard guard(RegistrationLock());
  auto found = types_.find(name);
  if (found != types_.end()) {
    if (found->second->type() != type) spdlog::error("component name '{}' is registered for another type", name);
    // Null turns the builder's field calls into no-ops, so the first registration keeps its fields
    // unchanged.
    return nullptr;
  }
  // The name is copied here because it is moved into the map key below.
  auto stored = std::make_unique<ComponentType>(name, type, std::move(factory));
  ComponentType* added = stored.get();
  types_.emplace(std::move(name), std::move(stored));
  return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  std::lock_guard guard(RegistrationLock());
  auto found = types_.find(name);
  return found != types_.end() ? found->second.get() : nullptr;
}

}  // namespace tarvolo
