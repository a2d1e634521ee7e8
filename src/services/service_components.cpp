/*
 * Uses the class's own kTypeName as the key, so the registered name and the class cannot drift
 * apart.
 */
#include "services/service_components.h"

#include "engine/template/component_registry.h"
#include "services/remote_config_controller.h"

namespace tarvolo {

void RegisterServiceComponents() { RegisterComponent<RemoteConfigController>(RemoteConfigController::kTypeName); }

}  // namespace tarvolo
