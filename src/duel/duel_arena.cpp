#include "duel/duel_arena.h"

#include "duel/online_arena_controller.h"
#include "engine/component.h"
#include "engine/engine.h"

namespace tarvolo {

DuelArena* DuelArena::Of(const Engine& engine) {
  // Footsteps and impacts ask often: the duel scene's arena is known by its engine. Any other
  // arena (a stand-in in tests) is looked for among the components.
  if (OnlineArenaController* arena = OnlineArenaController::Of(engine)) return arena;
  for (Component* component : engine.FindObjectsOfType<Component>()) {
    if (auto* arena = dynamic_cast<DuelArena*>(component)) return arena;
  }
  return nullptr;
}

}  // namespace tarvolo
