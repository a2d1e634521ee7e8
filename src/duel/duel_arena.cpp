#include "duel/duel_arena.h"

#include "engine/component.h"
#include "engine/engine.h"

namespace tarvolo {

DuelArena* DuelArena::Of(const Engine& engine) {
  // Asked on rare events (a hit, a death), not every frame.
  for (Component* component : engine.FindObjectsOfType<Component>()) {
    if (auto* arena = dynamic_cast<DuelArena*>(component)) return arena;
  }
  return nullptr;
}

}  // namespace tarvolo
