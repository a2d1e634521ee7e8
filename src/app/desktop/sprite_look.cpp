/*
 * Decides from a sprite's name alone how the UI paints it, with no state between calls. PaintOf
 * tests in a fixed order: an empty name, then an icon prefix through IconSourceOf, then a round
 * word, and whatever is left becomes a rounded rectangle.
 */
#include "app/desktop/sprite_look.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tarvolo {

namespace {

struct IconFamily {
  std::string_view spritePrefix;
  std::string_view templatePrefix;
  IconView view;
};

constexpr std::array kIconFamilies = {
    IconFamily{"GunIconSmall/Gun_Icon_", "Guns/Gun_", IconView::Side},
    IconFamily{"Char_Icon/Char_Icon_", "Characters/Character_", IconView::ThreeQuarter},
    IconFamily{"BossIcons/Boss_Icon_", "Enemies/Boss_", IconView::ThreeQuarter},
};

// Kept in lower case, because ContainsWord lowers only the text it searches. A match may sit
// anywhere in the name, so "UI/BtnCoin_2" is a disc.
constexpr std::array<std::string_view, 6> kRoundWords = {"circle", "round", "coin", "dot", "disc", "ring"};

bool ContainsWord(std::string_view text, std::string_view lowerWord) {
  auto found = std::search(text.begin(), text.end(), lowerWord.begin(), lowerWord.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
  return found != text.end();
}

}  // namespace

std::optional<IconSource> IconSourceOf(std::string_view sprite) {
  for (const IconFamily& family : kIconFamilies) {
    // The size test refuses a bare prefix, which would give a template path without an id.
    if (sprite.size() > family.spritePrefix.size() && sprite.starts_with(family.spritePrefix)) {
      return IconSource{std::string(family.templatePrefix) + std::string(sprite.substr(family.spritePrefix.size())),
                        family.view};
    }
  }
  return std::nullopt;
}

SpritePaint PaintOf(std::string_view sprite) {
  if (sprite.empty()) return SpritePaint::Plain;
  if (IconSourceOf(sprite)) return SpritePaint::Icon;
  for (std::string_view word : kRoundWords) {
    if (ContainsWord(sprite, word)) return SpritePaint::Disc;
  }
  return SpritePaint::Rounded;
}

}  // namespace tarvolo
