#include "engine/platform/FileSystem.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) { return std::strerror(error); }

FileSystem::WriteFault& InjectedFault() {
  static FileSystem::WriteFault fault;
  return fault;
}

int FaultFor(const std::string& path) { return InjectedFault() ? InjectedFault()(path) : 0; }

bool& Durable() {
  static bool durable = true;
  return durable;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// The data folder lives in the page's IndexedDB, which fsync never reaches: the page's
// loader copies it there (one copy at a time, the latest state last).
// clang-format off
EM_JS(void, siegeline_persist_data, (), {
  if (Module.siegelinePersist) Module.siegelinePersist();
});
// clang-format on
#endif

// Without this the rename itself may not survive a power cut.
void SyncDirectory(const fs::path& directory) {
  if (!Durable()) return;
#ifdef __EMSCRIPTEN__
  (void)directory;
  siegeline_persist_data();
#else
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#endif
}

std::string TemporaryNameFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  return target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::string TimestampNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

bool FileSystem::EnsureDirectory(const std::string& path) {
  std::error_code ec;
  if (int injected = FaultFor(path); injected != 0 && !fs::is_directory(path, ec)) {
    Log::Error("cannot create the folder {0}: {1}", path, ErrnoText(injected));
    return false;
  }
  fs::create_directories(path, ec);
  if (fs::is_directory(path)) return true;
  Log::Error("cannot create the folder {0}: {1}", path, ec ? ec.message() : std::string("not a folder"));
  return false;
}

bool FileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes) {
  const fs::path target(path);
  const std::string temporary = TemporaryNameFor(target);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("cannot write {0}: {1}", path, ErrnoText(errno));
    return false;
  }
  int injected = FaultFor(path);
  bool ok = injected == 0 && WriteAll(fd, bytes);
  int error = injected != 0 ? injected : errno;
  if (ok && Durable() && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    Log::Error("cannot write {0}: {1}", path, ErrnoText(error));
    return false;
  }
  SyncDirectory(target.parent_path());
  return true;
}

bool FileSystem::AppendFile(const std::string& path, std::string_view bytes) {
  // Never through a link: the file must be the folder's own.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    Log::Error("cannot write {0}: {1}", path, ErrnoText(errno));
    return false;
  }
  struct stat before {};
  int error = ::fstat(fd, &before) != 0 ? errno : FaultFor(path);
  bool ok = error == 0 && WriteAll(fd, bytes);
  // Only what this call added is cut off, and only when the size before it is known.
  if (!ok && error == 0) {
    error = errno;
    if (::ftruncate(fd, before.st_size) != 0) {
      Log::Error("cannot cut the failed write off {0}: {1}", path, ErrnoText(errno));
    }
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) Log::Error("cannot write {0}: {1}", path, ErrnoText(error));
#ifdef __EMSCRIPTEN__
  // Appended records (the offline analytics queue) must reach the page's storage as well.
  if (ok) SyncDirectory(fs::path(path).parent_path());
#endif
  return ok;
}

std::optional<std::string> FileSystem::ReadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // The size is checked before anything is allocated; files without one (/proc) are checked as they grow.
  if (info.st_size > static_cast<off_t>(MaxReadBytes)) {
    ::close(fd);
    Log::Error("cannot read {0}: larger than {1} bytes", path, MaxReadBytes);
    return std::nullopt;
  }
  std::string content;
  if (info.st_size > 0) content.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    if (content.size() + static_cast<size_t>(got) > MaxReadBytes) {
      ::close(fd);
      Log::Error("cannot read {0}: larger than {1} bytes", path, MaxReadBytes);
      return std::nullopt;
    }
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

bool FileSystem::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> FileSystem::KeepAside(const std::string& path, const std::string& tag) {
  const std::string base = path + "." + tag + "-" + TimestampNow();
  for (int n = 0; n < 1000; ++n) {
    const std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    // RENAME_NOREPLACE: an earlier file kept aside must never be replaced by a later one.
#ifdef __EMSCRIPTEN__
    // The browser's file system has no renameat2; nothing else writes there, so checking first is enough.
    int result = Exists(aside) ? -1 : ::rename(path.c_str(), aside.c_str());
    if (result != 0 && Exists(aside)) errno = EEXIST;
#else
    int result = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL && !Exists(aside)) result = ::rename(path.c_str(), aside.c_str());
#endif
    if (result == 0) {
      SyncDirectory(fs::path(path).parent_path());
      return aside;
    }
    if (errno != EEXIST) break;
  }
  Log::Error("cannot move {0} aside: {1}", path, ErrnoText(errno));
  return std::nullopt;
}

void FileSystem::SetWriteFault(WriteFault fault) { InjectedFault() = std::move(fault); }

void FileSystem::SetDurable(bool durable) { Durable() = durable; }

}  // namespace engine
