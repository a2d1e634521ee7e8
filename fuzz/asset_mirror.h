// An asset folder for the template and layout targets: the game's own asset folders (linked,
// so fuzzed files can refer to real templates) and a writable "Fuzz" folder for the input.
#pragma once

#include <filesystem>

namespace tarvolo::fuzz {

/// The mirrored asset root, made at first use inside the scratch folder.
const std::filesystem::path& MirroredAssetRoot();

}  // namespace tarvolo::fuzz
