// Where the characters of a UI text go inside its box. Lines break only between words (and
// at line breaks); when the text at its font size does not fit the box (a word wider than
// the box, or more lines than its height holds) the whole text shrinks until it does, down
// to its minimum size. Only a text that does not fit even then is cut, with an ellipsis.
//
// Any unit works as long as the box and the sizes share it: UI units for the layout checks,
// screen pixels for the renderer (whole pixel sizes, so glyphs can be cached per size).
#pragma once

#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"

namespace tarvolo {

class FontFace;

struct TextFit {
  float fontSize = 28;
  float minFontSize = 14;
  bool wrap = true;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  /// Sizes are tried in steps of this (1 for pixels, so the glyphs of a size can be cached).
  float sizeStep = 1;
};

struct PlacedGlyph {
  char32_t character = 0;
  Vector2 pen;  ///< on the baseline, in the box's units (y up)
};

struct TextLayout {
  float fontSize = 0;  ///< the size the text is drawn at
  std::vector<PlacedGlyph> glyphs;
  std::vector<Rect> lines;  ///< each line's extent: its advance wide, one line height tall
  Rect bounds;              ///< around all lines
  bool cut = false;         ///< did not fit at the minimum size: shortened with an ellipsis
};

/// The fit of a UI text: its font size and minimum (half its size, never below
/// kSmallestAutoFontSize, unless it sets its own), its wrap and alignment.
TextFit FitOf(const Text& text, float unitsPerUiUnit = 1, float sizeStep = 1);
inline constexpr float kSmallestAutoFontSize = 14;  ///< UI units

TextLayout LayOutText(const FontFace& face, std::string_view utf8, const Rect& box, const TextFit& fit);

}  // namespace tarvolo
