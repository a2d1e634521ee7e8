#include "app/desktop/screenshot.h"

#include <cstdint>
#include <vector>

#include "app/desktop/gl_api.h"
#include "app/desktop/png_writer.h"

namespace tarvolo {

bool SaveScreenshot(const std::filesystem::path& path, int width, int height) {
  // RGBA is the one read-back format every GL and GL ES implementation must offer.
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());

  // GL's first row is the bottom of the screen; a PNG's is the top.
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int row = height - 1; row >= 0; --row) {
    const std::uint8_t* pixel = &bottomUp[static_cast<std::size_t>(row) * width * 4];
    for (int column = 0; column < width; ++column, pixel += 4) rgb.insert(rgb.end(), pixel, pixel + 3);
  }
  return WritePng(path, width, height, 3, rgb);
}

}  // namespace tarvolo
