// What every game process, desktop or browser, installs in its engine: the game's scenes and
// templates, read from the asset folder.
#pragma once

#include <filesystem>

#include "engine/engine.h"

namespace tarvolo {

/// Registers the game's scenes and templates with the engine.
void InstallGame(Engine& engine);

/// The asset folder: $TARVOLO_ASSETS when set, otherwise the build tree's assets/.
std::filesystem::path AssetRoot();

}  // namespace tarvolo
