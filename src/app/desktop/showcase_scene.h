// The renderer's showcase (`tarvolo --showcase`): one scene with every primitive shape, the
// lights, the aim fan, a scrolling texture, particles, item icons and each kind of UI
// element, so the look of the renderer can be checked at a glance on a new machine or GL
// driver. The screenshot test and the renderer benchmark use it as a known scene.
#pragma once

#include "engine/math.h"

namespace tarvolo {

class Engine;

/// Colours the showcase is known by (the screenshot test looks for them).
namespace showcase {
inline constexpr Color kBackground = Color::FromBytes(120, 184, 236);
inline constexpr Color kRedBox = Color::FromBytes(220, 40, 40);
inline constexpr Color kPlayButton = Color::FromBytes(46, 190, 80);
inline constexpr Color kTopBar = Color::FromBytes(30, 34, 52);
inline constexpr Color kFan = Color::FromBytes(255, 236, 120);
inline constexpr const char* kGunTemplate = "Guns/Gun_Showcase";
inline constexpr const char* kCharacterTemplate = "Characters/Character_Showcase";
}  // namespace showcase

/// Registers the showcase's item templates (a gun and a character) for its icons.
void InstallShowcaseTemplates(Engine& engine);

/// Builds the showcase in the engine's active scene. `extraCopies` adds that many more rows
/// of shapes, emitters and UI cards (a busy frame for the benchmark).
void BuildShowcase(Engine& engine, int extraCopies = 0);

}  // namespace tarvolo
