#include "engine/template/component_registry.h"

namespace tarvolo {

const FieldPreparer* ComponentType::FindField(std::string_view field) const {
  auto found = fields_.find(field);
  return found != fields_.end() ? &found->second : nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto found = types_.find(name);
  return found != types_.end() ? found->second.get() : nullptr;
}

}  // namespace tarvolo
