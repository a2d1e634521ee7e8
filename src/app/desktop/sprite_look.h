// How the renderer shows an image's sprite. The game ships no image files: an icon of an
// item is rendered from the item's own model, and any other sprite is drawn as a rounded
// rectangle or a disc in the image's colour.
//
// Icon sprites and the templates they are rendered from:
//   "GunIconSmall/Gun_Icon_<path>"  ->  "Guns/Gun_<path>"            (the gun, seen from its side)
//   "Char_Icon/Char_Icon_<nnn>"     ->  "Characters/Character_<nnn>" (the outfit, 3/4 from the front)
//   "BossIcons/Boss_Icon_<nnn>"     ->  "Enemies/Boss_<nnn>"         (the boss, 3/4 from the front)
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvolo {

enum class SpritePaint {
  Plain,    ///< no sprite: a sharp rectangle
  Rounded,  ///< a panel or button sprite: a rectangle with rounded corners
  Disc,     ///< a sprite whose name says it is round (coins, dots, circles)
  Icon,     ///< an item icon rendered from a template
};

/// The side an icon's model is seen from.
enum class IconView { Side, ThreeQuarter };

struct IconSource {
  std::string templatePath;
  IconView view = IconView::ThreeQuarter;
};

/// The template an icon sprite is rendered from, or nothing for other sprites.
std::optional<IconSource> IconSourceOf(std::string_view sprite);

SpritePaint PaintOf(std::string_view sprite);

}  // namespace tarvolo
