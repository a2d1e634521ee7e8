// Saves what the renderer has drawn into the window's back buffer as a PNG.
#pragma once

#include <filesystem>

namespace tarvolo {

/// Reads the `width` by `height` pixels of the default framebuffer's back buffer (call it
/// after the frame is drawn and before the buffers are swapped) and writes them as an RGB
/// PNG. False (with an error in the log) when the file cannot be written.
bool SaveScreenshot(const std::filesystem::path& path, int width, int height);

}  // namespace tarvolo
