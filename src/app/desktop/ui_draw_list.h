// What the UI part of a frame draws, prepared on the CPU with no GL call: every visible
// image and text of every canvas, in the canvases' drawing order, with its corners in screen
// pixels (origin at the bottom left), its colour and how it is painted.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/sprite_look.h"
#include "engine/math.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"

namespace tarvolo {

class Engine;

/// Unity's dimmed tint for a button that cannot be clicked.
inline constexpr Color kNotInteractableTint = Color::FromBytes(200, 200, 200, 128);
/// A button held down under the finger.
inline constexpr Color kHeldTint = Color::FromBytes(190, 190, 190, 255);

struct UiRadialFill {
  bool enabled = false;
  float amount = 1;
  int origin = 0;  ///< 0 top, 1 right, 2 bottom, 3 left
  bool clockwise = true;
};

struct UiQuad {
  SpritePaint paint = SpritePaint::Plain;
  /// Screen pixels: bottom left, top left, top right, bottom right.
  std::array<Vector2, 4> corners;
  /// The part of the element's whole rect these corners cover, 0 to 1 (a partly filled bar).
  glm::vec4 uvRect{0, 0, 1, 1};
  /// The element's whole size in screen pixels (rounded corners keep their radius in pixels).
  glm::vec2 sizePx{0};
  Color color;
  UiRadialFill radial;
  std::string iconTemplate;  ///< for SpritePaint::Icon
  IconView iconView = IconView::ThreeQuarter;
  /// Set for a text: the quad is then placed by the text's own size once it is rendered.
  const Text* text = nullptr;
  Rect localRect;           ///< the text's rect in its local units
  Affine2D localToScreen;   ///< its local units to screen pixels
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  void Clear() { quads.clear(); }
};

/// Fills `list` with the UI of every root canvas of the engine, lowest sorting order first.
void BuildUiDrawList(const Engine& engine, UiDrawList& list);

/// How many screen pixels one local unit of the map is (its x axis' length).
float PixelsPerUnit(const Affine2D& localToScreen);

}  // namespace tarvolo
