// One game at a time on a data folder: two would each keep their own copy of the profile in
// memory and overwrite each other's progress. A game holds an advisory lock on a file in the
// folder for as long as it runs; the operating system drops it when the process ends, however
// it ends, so a crashed game never leaves the folder locked.
#pragma once

#include <filesystem>
#include <optional>

namespace tarvolo {

inline constexpr const char* kDataFolderLockFileName = "tarvolo.lock";

class DataFolderLock {
 public:
  /// Takes the lock of `dataDir`. Nullopt when another process holds it, after one error line
  /// that names the folder and tells the player what to do. A folder where no lock file can
  /// be made (read-only) cannot be written by a second game either: the lock then holds nothing.
  static std::optional<DataFolderLock> Take(const std::filesystem::path& dataDir);

  DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataFolderLock& operator=(DataFolderLock&&) = delete;
  DataFolderLock(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace tarvolo
