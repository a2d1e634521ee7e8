// The fonts of the game by resource path, each read once: "Fonts/DejaVuSans" is
// <asset root>/Fonts/DejaVuSans.ttf, and its bold face <root>/Fonts/DejaVuSans-Bold.ttf
// (the regular face when there is no bold file).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/text/font_face.h"

namespace tarvolo {

class FontLibrary {
 public:
  explicit FontLibrary(std::filesystem::path assetRoot) : assetRoot_(std::move(assetRoot)) {}

  /// The face, or nullptr (logged once) when the path leaves the asset root or the font
  /// cannot be read.
  const FontFace* Face(std::string_view resource, bool bold);
  /// The first font file of the assets that could not be read, if any: the game cannot show
  /// its texts without it.
  const std::optional<std::filesystem::path>& unreadable() const { return unreadable_; }

 private:
  std::filesystem::path assetRoot_;
  std::optional<std::filesystem::path> unreadable_;
  std::map<std::pair<std::string, bool>, std::shared_ptr<FontFace>, std::less<>> faces_;
};

}  // namespace tarvolo
