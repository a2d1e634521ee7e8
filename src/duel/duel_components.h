// The duel's components by name, for templates and scene layouts.
#pragma once

#include "engine/template/component_registry.h"

namespace tarvolo {

void RegisterDuelComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace tarvolo
