/*
 * Stores users and records in SQLite over one connection, using a small wrapper that finalises
 * each prepared statement. The constructor opens the database and brings its tables up to date
 * before any query can run. Each public query holds the mutex while it uses the connection, so one
 * thread's transaction or last inserted row id cannot mix with another's. SQL errors are thrown as
 * std::runtime_error, and AddRecords turns those raised inside its transaction into a rollback and
 * false.
 */
#include "tools/dev-services/CollectorDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace devservices {
namespace {

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
  // A throw here skips the destructor, but nothing leaks: a failed prepare leaves the statement
  // null.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, while the columns read by Int and Text count from 0. SQLITE_TRANSIENT
  // makes SQLite copy the text, so a temporary string may be bound.
  Statement& Bind(int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, int64_t value) {
    sqlite3_bind_int64(statement, index, value);
    return *this;
  }
  int Step() { return sqlite3_step(statement); }
  // sqlite3_reset alone keeps the old bindings. Clearing them to NULL stops one record's id from
  // carrying over to the next record in AddRecords.
  void Reset() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  int64_t Int(int column) { return sqlite3_column_int64(statement, column); }
  std::string Text(int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
  }

private:
  sqlite3_stmt* statement = nullptr;
};

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CollectorDatabase::CollectorDatabase(const std::string& path) {
  // A failed open usually still yields a handle, which carries the message and must be closed here
  // because the destructor does not run after a throw.
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open database " + path + ": " + message);
  }
  Exec("PRAGMA journal_mode=WAL");
  Exec(
      "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY, device_id TEXT UNIQUE NOT NULL, "
      "app_name TEXT NOT NULL, form TEXT NOT NULL, created_ms INTEGER NOT NULL)");
  Exec(
      "CREATE TABLE IF NOT EXISTS records (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, "
      "app_name TEXT NOT NULL, interface_name TEXT NOT NULL, device_time INTEGER NOT NULL, body TEXT NOT NULL, "
      "received_ms INTEGER NOT NULL)");
  // Databases made before records carried ids get the column; NULL ids never collide.
  bool hasRecordId = false;
  {
    // The inner block finalises this statement before the table is altered. Column 1 of table_info
    // is the column's name.
    Statement columns(db, "PRAGMA table_info(records)");
    while (columns.Step() == SQLITE_ROW) hasRecordId = hasRecordId || columns.Text(1) == "record_id";
  }
  // A table just created above lacks the column too, so new and old databases both get it here; on
  // later openings it is found and the ALTER is skipped.
  if (!hasRecordId) Exec("ALTER TABLE records ADD COLUMN record_id TEXT");
  // The ON CONFLICT (record_id) clause in AddRecords needs this unique index; without it that
  // statement would not prepare.
  Exec("CREATE UNIQUE INDEX IF NOT EXISTS records_by_record_id ON records (record_id)");
}

CollectorDatabase::~CollectorDatabase() { sqlite3_close(db); }

// Takes no lock itself: AddRecords calls it with the mutex already held, and locking a std::mutex
// twice on one thread is undefined.
void CollectorDatabase::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("SQL failed: " + message);
  }
}

std::string CollectorDatabase::RegisterUser(const std::string& deviceId, const std::string& appName,
                                            const std::string& form) {
  std::lock_guard<std::mutex> guard(lock);
  Statement find(db, "SELECT id FROM users WHERE device_id = ?1");
  find.Bind(1, deviceId);
  // A known device gets its old id back, and its stored app name and form stay as first
  // registered. Row 1 becomes user "100001".
  if (find.Step() == SQLITE_ROW) return std::to_string(FirstUserId + find.Int(0));
  Statement insert(db, "INSERT INTO users (device_id, app_name, form, created_ms) VALUES (?1, ?2, ?3, ?4)");
  insert.Bind(1, deviceId).Bind(2, appName).Bind(3, form).Bind(4, NowMs());
  if (insert.Step() != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  return std::to_string(FirstUserId + sqlite3_last_insert_rowid(db));
}

bool CollectorDatabase::HasUser(const std::string& userId) {
  int64_t id = 0;
  try {
    size_t used = 0;
    id = std::stoll(userId, &used) - FirstUserId;
    // std::stoll stops at the first character that is no digit, so "100001x" would pass as 100001
    // without this check.
    if (used != userId.size()) return false;
  } catch (const std::exception&) {
    return false;
  }
  std::lock_guard<std::mutex> guard(lock);
  Statement find(db, "SELECT 1 FROM users WHERE id = ?1");
  find.Bind(1, id);
  return find.Step() == SQLITE_ROW;
}

bool CollectorDatabase::AddRecords(const std::string& userId, const std::string& appName,
                                   const std::vector<StoredRecord>& records) {
  std::lock_guard<std::mutex> guard(lock);
  // Stands outside the try block, so ROLLBACK runs only when a transaction was opened.
  Exec("BEGIN IMMEDIATE");
  try {
    Statement insert(db,
                     "INSERT INTO records (user_id, app_name, interface_name, device_time, body, received_ms, "
                     "record_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (record_id) DO NOTHING");
    int64_t now = NowMs();
    for (const StoredRecord& record : records) {
      insert.Bind(1, userId).Bind(2, appName).Bind(3, record.InterfaceName).Bind(4, record.DeviceTime);
      insert.Bind(5, record.Body).Bind(6, now);
      // Left unbound, the id is NULL, and NULLs do not collide in a unique index; an empty string
      // would make the second such record a duplicate.
      if (!record.RecordId.empty()) insert.Bind(7, record.RecordId);
      // A duplicate skipped by DO NOTHING also ends in SQLITE_DONE, so it does not fail the batch.
      if (insert.Step() != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
      insert.Reset();
    }
    Exec("COMMIT");
    return true;
  } catch (const std::exception&) {
    Exec("ROLLBACK");
    return false;
  }
}

int64_t CollectorDatabase::RecordCount() {
  std::lock_guard<std::mutex> guard(lock);
  Statement count(db, "SELECT COUNT(*) FROM records");
  return count.Step() == SQLITE_ROW ? count.Int(0) : 0;
}

std::vector<StoredRecord> CollectorDatabase::Records() {
  std::lock_guard<std::mutex> guard(lock);
  std::vector<StoredRecord> out;
  Statement all(db, "SELECT user_id, interface_name, device_time, body, record_id FROM records ORDER BY id");
  while (all.Step() == SQLITE_ROW) out.push_back({all.Text(0), all.Text(1), all.Int(2), all.Text(3), all.Text(4)});
  return out;
}

}  // namespace devservices
