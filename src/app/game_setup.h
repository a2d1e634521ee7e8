// How a game process puts its engine together: the services around it (profile store, clock,
// device identifier, asset and data folders) and the game's own scenes and templates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/autoplay_bot.h"
#include "app/game_install.h"
#include "app/options.h"
#include "app/paths.h"
#include "engine/engine.h"

namespace tarvolo {

inline constexpr const char* kProfileStoreFileName = "profile.db";
inline constexpr int kFirstSceneBuildIndex = 0;  // the loading scene

/// The seed the options ask for, or a fresh random one.
std::uint64_t ChooseSeed(const Options& options);

/// An engine with every service of a real run (the profile store at
/// <data>/profile.db, the system clock, the device identifier, the asset and data folders),
/// the game installed, and the first scene due at the end of the first frame.
/// `roomServer`, when given, takes the place of the settings' room server.
std::unique_ptr<Engine> CreateGameEngine(std::uint64_t seed, const GamePaths& paths,
                                         const std::optional<RoomServerAddress>& roomServer = std::nullopt);

/// Writes a profile that has come to `level` the way a run of cleared levels leaves it: the
/// level, its map and, past the fixed tables, the schedule of requirement levels, drawn from
/// `seed`. Called before the first frame, so GameMaster reads it when it loads the profile.
void ForgeProfileAtLevel(Engine& engine, int level, std::uint64_t seed);

/// The settings of the autoplay bot the options ask for: the player model's (a flawless bot
/// without one), with what the options set on their own taking its place.
AutoplaySettings AutoplaySettingsOf(const Options& options, std::uint64_t seed);

/// Hands the game to the autoplay bot of the options: the bot becomes the engine's input
/// source (the caller clears it before the bot goes), and the scripted advert service takes
/// the place of the desktop's overlay, since the bot watches every video to its end.
std::unique_ptr<AutoplayBot> StartAutoplay(Engine& engine, const Options& options, std::uint64_t seed);

}  // namespace tarvolo
