// Makes the services' components known by name: "RemoteConfigController", which GameMaster
// puts on its object when the object has no remote configuration of its own. Call once at
// start-up, before the first scene is built.
#pragma once

namespace tarvolo {

void RegisterServiceComponents();

}  // namespace tarvolo
