// The duel arena's components by name, for the duel scene's layout.
#pragma once

#include "engine/template/component_registry.h"

namespace tarvolo {

void RegisterDuelArenaComponents(ComponentRegistry& registry);

}  // namespace tarvolo
