// The game is portrait: at any window shape the whole canvas stays visible. A window wider
// than the reference canvas's shape keeps a centred portrait area for the scene and the UI
// and fills the sides with the scene's background; a narrower (taller) one is all game.
#pragma once

#include "engine/math.h"
#include "engine/ui/ui_geometry.h"

namespace tarvolo {

/// The widest shape the game draws in: the UI's reference canvas, 750 x 1334.
inline constexpr float kWidestPortraitAspect = 750.0f / 1334.0f;

/// Where the game draws inside a drawable of `drawable` pixels (origin at the bottom left),
/// in whole pixels.
Rect PortraitArea(Vector2 drawable);

}  // namespace tarvolo
