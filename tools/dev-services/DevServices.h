// DevServices: the local stand-in of the maker's servers, for play on one
// machine and for tests: the two web time sources and the analytics collector
// ("register.json", "all_interface.json" under /RK_Operate_Data/), which checks
// signatures, hands out user ids and keeps accepted records in SQLite.
// Faults (delay, an HTTP status, garbage bodies, dropped connections) can be
// switched on for all requests or for those under one path.
#pragma once

#include "tools/dev-services/CollectorDatabase.h"
#include "tools/dev-services/SignatureCheck.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace devservices {

struct Faults {
  int DelayMs = 0;
  int Status = 0;               // answer with this HTTP status instead (0: off)
  bool Garbage = false;         // answer 200 with a body no client can parse
  bool Drop = false;            // close the connection without a complete reply
  bool DropAfterStore = false;  // store a batch, then close the connection without a reply
  int Count = -1;               // how many matching requests get the faults; -1: all
  std::string PathPrefix;       // only requests under this path; empty: all
};

struct DevServicesOptions {
  std::string Host = "127.0.0.1";
  int Port = 0;  // 0: a free port
  std::string Database = ":memory:";
  std::array<int, 3> SignOffsets{0, 0, 0};
  int64_t TimeOffsetSeconds = 0;
  Faults InitialFaults;
  // The one web origin (scheme://host:port) whose pages may read the replies, for the browser
  // build; empty sends no CORS headers.
  std::string CorsOrigin;
};

class DevServices {
public:
  explicit DevServices(DevServicesOptions options);
  ~DevServices();
  DevServices(const DevServices&) = delete;
  DevServices& operator=(const DevServices&) = delete;

  // Binds and serves on a thread of its own; throws std::runtime_error when the port cannot be bound.
  void Start();
  void Stop();
  int Port() const { return port; }
  std::string BaseUrl() const;

  void SetFaults(const Faults& faults);
  void SetTimeOffset(int64_t seconds) { timeOffset = seconds; }
  // Requests answered per path (faulted ones included).
  int RequestCount(const std::string& path);
  int RejectedSignatures() const { return rejectedSignatures; }
  CollectorDatabase& Database() { return *database; }

  static constexpr const char* TimePath = "/RK_Server_Time/getServerTime.json";
  static constexpr const char* PublicTimePath = "/ts.php";
  static constexpr const char* RegisterPath = "/RK_Operate_Data/register.json";
  static constexpr const char* BatchPath = "/RK_Operate_Data/all_interface.json";

private:
  void Routes();
  // Applies the faults to one request; true when the reply was replaced by a fault.
  // With `dropAfterStore`, that fault is handed back for the route to apply once it has stored.
  bool Fault(const std::string& path, void* response, bool* dropAfterStore = nullptr);

  DevServicesOptions options;
  std::unique_ptr<CollectorDatabase> database;
  SignatureCheck signature;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  std::atomic<int64_t> timeOffset{0};
  std::atomic<int> rejectedSignatures{0};
  std::mutex lock;
  Faults faults;
  std::map<std::string, int> requests;
};

}  // namespace devservices
