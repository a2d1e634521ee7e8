// Registers the duel's characters, enemies, guns and bullets for templates.
#pragma once

namespace tarvolo {

class ComponentRegistry;

void RegisterDuelActorComponents(ComponentRegistry& registry);

}  // namespace tarvolo
