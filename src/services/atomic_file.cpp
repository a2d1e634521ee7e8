/*
 * Puts new content in place of a file by writing a neighbour first and renaming it over the
 * target. A failure at either step removes the neighbour and leaves the target as it was.
 */
#include "services/atomic_file.h"

#include <fstream>
#include <system_error>

#include <spdlog/spdlog.h>

namespace tarvolo {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content) {
  std::error_code error;
  // The error is not looked at here: without the folder the stream below fails to open, and the
  // flush reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path partial = file;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(partial, error);
      spdlog::warn("cannot write {}", partial.string());
      return false;
    }
  }
  // The stream's scope has ended, so the file is closed before it is renamed.
  std::filesystem::rename(partial, file, error);
  if (error) {
    spdlog::warn("cannot replace {}: {}", file.string(), error.message());
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace tarvolo
