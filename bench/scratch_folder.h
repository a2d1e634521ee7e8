// A folder of its own for one benchmark run's profile, removed with it. Memory-backed where
// the system has such a folder, so the disk's flushes of the profile store are not measured.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace tarvolo::bench {

class ScratchFolder {
 public:
  ScratchFolder() {
    const std::filesystem::path shared = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shared) ? shared : std::filesystem::temp_directory_path();
    std::random_device entropy;
    path_ = base / ("tarvolo-bench-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tarvolo::bench
