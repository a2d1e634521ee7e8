// How the browser game puts its engine together: the same game as on the desktop, with the
// page's storage for the profile and the device identifier, the preloaded asset folder, and
// the browser's forms of the outside services.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/engine.h"

namespace tarvolo {

inline constexpr const char* kBrowserAssetRoot = "/assets";  // where the packed assets are mounted
inline constexpr const char* kBrowserDataDir = "/data";      // services' files; this session only

std::unique_ptr<Engine> CreateBrowserGameEngine(std::uint64_t seed);

}  // namespace tarvolo
