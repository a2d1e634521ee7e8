/*
 * Single entry point that makes the duel's components known to a registry, by default the global
 * one.
 */
#include "duel/duel_components.h"

#include "duel/duel_actor_components.h"
#include "duel/duel_arena_components.h"
#include "duel/matching_room_controller.h"
#include "duel/network_service.h"

namespace tarvolo {

void RegisterDuelComponents(ComponentRegistry& registry) {
  RegisterDuelActorComponents(registry);
  registry.Register<NetworkView>("NetworkView");
  // The panels are bound as references, while the room size and game version are plain values that
  // a layout can set without a rebuild.
  registry.Register<MatchingRoomController>("MatchingRoomController")
      .Ref("PanelConnecting", &MatchingRoomController::PanelConnecting)
      .Ref("PanelDisconnected", &MatchingRoomController::PanelDisconnected)
      .Field("maxPlayersPerRoom", &MatchingRoomController::maxPlayersPerRoom)
      .Field("gameVersion", &MatchingRoomController::gameVersion);
  RegisterDuelArenaComponents(registry);
}

}  // namespace tarvolo
