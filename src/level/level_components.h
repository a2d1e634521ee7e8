// Makes the level's components known to templates and scene layouts, under their class
// names, with every field the content sets. Call once at start-up, after the engine's own
// components and before the first template is loaded.
#pragma once

#include "engine/template/component_registry.h"

namespace tarvolo {

void RegisterLevelComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace tarvolo
