// How a game process puts its engine together: the services around it (profile store, clock,
// device identifier, asset and data folders) and the game's own scenes and templates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/options.h"
#include "app/paths.h"
#include "engine/engine.h"

namespace tarvolo {

inline constexpr const char* kProfileStoreFileName = "profile.db";
inline constexpr int kFirstSceneBuildIndex = 0;  // the loading scene

/// Registers the game's scenes and templates with the engine.
void InstallGame(Engine& engine);

/// The asset folder: $TARVOLO_ASSETS when set, otherwise the build tree's assets/.
std::filesystem::path AssetRoot();

/// The seed the options ask for, or a fresh random one.
std::uint64_t ChooseSeed(const Options& options);

/// An engine with every service of a real run (the profile store at
/// <data>/profile.db, the system clock, the device identifier, the asset and data folders),
/// the game installed, and the first scene due at the end of the first frame.
std::unique_ptr<Engine> CreateGameEngine(std::uint64_t seed, const GamePaths& paths);

}  // namespace tarvolo
