/*
 * Opens the lock file and tries to lock it without waiting; a failure leaves a text in problem
 * instead of throwing.
 */
#include "engine/platform/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {

DataDirLock::DataDirLock(const std::string& dataDir) {
  std::error_code error;
  // The error is not checked here: a missing folder makes the open below fail.
  std::filesystem::create_directories(dataDir, error);
  const std::string path = (std::filesystem::path(dataDir) / FileName).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "the lock file " + path + " cannot be opened: " + std::strerror(errno);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may overwrite errno.
    const int reason = errno;
    ::close(fd);
    busy = reason == EWOULDBLOCK;
    problem = busy ? "another instance of the game is already using the data folder " + dataDir
                   : "the lock file " + path + " cannot be locked: " + std::strerror(reason);
    return;
  }
  // Stored last, so Held() is true only once locked.
  descriptor = fd;
}

DataDirLock::~DataDirLock() {
  if (descriptor >= 0) ::close(descriptor);
}

}  // namespace engine
