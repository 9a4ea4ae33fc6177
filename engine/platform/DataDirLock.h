// DataDirLock: one running game per data folder. The lock is an advisory lock
// on "<data-dir>/siegeline.lock", held for the life of the object and dropped
// by the system when the process ends, however it ends.
#pragma once

#include <string>

namespace engine {

class DataDirLock {
public:
  static constexpr const char* FileName = "siegeline.lock";

  // Takes the lock of `dataDir` (made if missing). Busy(): another process holds it. A lock file
  // that cannot be made (a read-only folder) is not a second instance: Held() is false, Busy() too.
  explicit DataDirLock(const std::string& dataDir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  bool Held() const { return descriptor >= 0; }
  bool Busy() const { return busy; }
  const std::string& Problem() const { return problem; }

private:
  int descriptor = -1;
  bool busy = false;
  std::string problem;
};

}  // namespace engine
