// A UI text, drawn in the game font inside its rect.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace tarvolo {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
  TARVOLO_COMPONENT(Text)

 public:
  std::string text;
  int fontSize = 28;  ///< UI units
  /// The smallest size the text shrinks to where it does not fit its rect at fontSize
  /// (0: half its size, but not below a readable floor).
  int minFontSize = 0;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  /// False: one line per line break, never wrapped (it shrinks to fit instead).
  bool wrap = true;
  /// Resource path of the font; the game ships one.
  std::string font = "Fonts/DejaVuSans";
  /// A rim of this colour around the glyphs, `outlineWidth` UI units wide, keeps a text
  /// readable over a busy or similar-coloured scene; none while either is zero.
  Color outlineColor = Color(0, 0, 0, 0);
  float outlineWidth = 0;
  bool HasOutline() const { return outlineWidth > 0 && outlineColor.a > 0; }
};

}  // namespace tarvolo
