/*
 * Links the top-level asset entries into the scratch folder once per process; writing through a
 * link would change the real assets.
 */
#include "asset_mirror.h"

#include "fuzz_support.h"

namespace tarvolo::fuzz {

const std::filesystem::path& MirroredAssetRoot() {
  static const std::filesystem::path root = [] {
    std::filesystem::path mirror = ScratchDir() / "assets";
    std::filesystem::create_directories(mirror / "Fuzz");
    for (const auto& entry : std::filesystem::directory_iterator(TARVOLO_ASSET_DIR)) {
      // Throws if the name is already taken, so the assets must have no "Fuzz" entry of their own.
      std::filesystem::create_symlink(entry.path(), mirror / entry.path().filename());
    }
    return mirror;
  }();
  return root;
}

}  // namespace tarvolo::fuzz
