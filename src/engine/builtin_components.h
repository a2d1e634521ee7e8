// Registers the engine's own components, with the fields templates and scene layouts may set,
// under their type names: looks, lights, particles, the camera, the UI and, once they
// exist, colliders, rigid bodies, animators and audio sources. Call once at start-up,
// before game code registers its components and before any template is loaded.
#pragma once

#include "engine/template/component_registry.h"

namespace tarvolo {

void RegisterBuiltinComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace tarvolo
