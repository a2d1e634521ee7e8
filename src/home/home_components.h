// The home screen's component types, by the names templates and the scene layout use.
#pragma once

#include "engine/scene.h"

namespace tarvolo {

void RegisterHomeComponents();
/// Registers every component type of the game, engine to home, once per process (the registry
/// is shared by every engine).
void RegisterGameComponentTypes();

/// The home scene's layout, with a HomeController added to its "HomeController" object when
/// the layout carries only the placeholder. Drop this wrapper once the layout names the
/// component itself.
SceneBuilder WithHomeController(SceneBuilder layout);

}  // namespace tarvolo
