/*
 * Looks a font up by resource path and weight and loads it on first use, storing a failure as a
 * null pointer so that later calls neither touch the disk nor log again.
 */
#include "engine/text/font_library.h"

#include <spdlog/spdlog.h>

#include "engine/text_resources.h"

namespace tarvolo {

const FontFace* FontLibrary::Face(std::string_view resource, bool bold) {
  auto found = faces_.find(std::pair<std::string, bool>(resource, bold));
  if (found != faces_.end()) return found->second.get();
  std::shared_ptr<FontFace> face;
  if (!IsResourcePath(resource)) {
    spdlog::warn("the font {} is outside the assets: its texts stay hidden", resource);
  } else {
    const std::filesystem::path heavy = assetRoot_ / (std::string(resource) + "-Bold.ttf");
    // A failed existence check counts as no bold file instead of throwing.
    std::error_code error;
    const bool boldFile = bold && std::filesystem::exists(heavy, error);
    const std::filesystem::path file = boldFile ? heavy : assetRoot_ / (std::string(resource) + ".ttf");
    face = FontFace::Load(file);
    // Only the first unreadable file is kept.
    if (!face && !unreadable_) unreadable_ = file;
  }
  return faces_.emplace(std::pair<std::string, bool>(resource, bold), std::move(face)).first->second.get();
}

}  // namespace tarvolo
