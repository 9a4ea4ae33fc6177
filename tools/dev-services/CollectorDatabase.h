// CollectorDatabase: the SQLite store of the local analytics collector: the
// registered installations (one user id per device id) and every accepted
// record, each once: a record whose id it already holds is ignored (records
// without an id are all kept). Every value reaches SQL through bound
// parameters. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace devservices {

struct StoredRecord {
  std::string UserId;
  std::string InterfaceName;
  int64_t DeviceTime = 0;
  std::string Body;
  // Empty for a record sent without an id.
  std::string RecordId;
};

class CollectorDatabase {
public:
  // ":memory:" keeps everything in memory. Throws std::runtime_error when the file cannot be opened.
  explicit CollectorDatabase(const std::string& path);
  ~CollectorDatabase();
  CollectorDatabase(const CollectorDatabase&) = delete;
  CollectorDatabase& operator=(const CollectorDatabase&) = delete;

  // The user id of the device id, made on its first registration.
  std::string RegisterUser(const std::string& deviceId, const std::string& appName, const std::string& form);
  bool HasUser(const std::string& userId);
  // Stores a batch in one transaction: all new records or none; copies of held ids are skipped.
  bool AddRecords(const std::string& userId, const std::string& appName, const std::vector<StoredRecord>& records);
  int64_t RecordCount();
  std::vector<StoredRecord> Records();

  static constexpr int64_t FirstUserId = 100000;

private:
  void Exec(const char* sql);
  sqlite3* db = nullptr;
  std::mutex lock;
};

}  // namespace devservices
