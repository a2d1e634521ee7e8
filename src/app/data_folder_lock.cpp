/*
 * Opens the lock file, tries to lock it without waiting, and keeps the descriptor open, since
 * closing it is what gives the lock up.
 */
#include "app/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>

namespace tarvolo {

std::optional<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kDataFolderLockFileName;
  // Close-on-exec: a helper the game starts (the desktop's notifier) must not inherit the lock.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    spdlog::info("no lock file in {} ({}): the folder cannot be written, so no other game can change it",
                 dataDir.string(), std::strerror(errno));
    return DataFolderLock(-1);
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may overwrite errno and with it the reason the lock failed.
    const int error = errno;
    close(fd);
    if (error != EWOULDBLOCK) {
      spdlog::info("cannot lock {} ({}): going on without the lock", file.string(), std::strerror(error));
      // Only a lock held elsewhere stops the game; after other errors the caller gets an object
      // that holds nothing.
      return DataFolderLock(-1);
    }
    spdlog::error("another game is running on the data folder {}; pass --data-dir DIR to give this one a folder of "
                  "its own",
                  dataDir.string());
    return std::nullopt;
  }
  return DataFolderLock(fd);
}

DataFolderLock::~DataFolderLock() {
  // A moved-from object has -1 here, so the lock is released just once, by its last owner.
  if (fd_ >= 0) close(fd_);
}

}  // namespace tarvolo
