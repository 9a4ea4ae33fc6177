/*
 * Runs an HTTP server that tells the time, registers devices and stores batches of records, and
 * can spoil its own replies on demand. The constructor sets up the routes, Start binds the port
 * and runs the listen loop on its own thread, and Stop ends that loop and joins it. Each time,
 * register and batch request goes through Fault first; the two POST routes then decode the form,
 * check its fields and signature, and turn to the database. Handlers run on the server's threads,
 * so the fault settings and request counts share a mutex.
 */
#include "tools/dev-services/DevServices.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace devservices {
namespace {

// Sent as resultCode in the JSON body, where 0 means success. These refusals leave the HTTP status
// alone, so a client has to read the body to notice them.
constexpr int MissingFieldCode = 1000;
constexpr int SignErrorCode = 1001;
constexpr int UnknownUserCode = 1002;
constexpr int BadRecordsCode = 1003;
constexpr int StoreFailedCode = 1004;
constexpr size_t DroppedBodySize = 128;
constexpr const char* JsonType = "application/json";

// Without an argument data becomes JSON null, so the key is present in refusals too.
std::string Reply(int code, const std::string& message, const nlohmann::json& data = nullptr) {
  return nlohmann::json{{"resultCode", code}, {"resultMessage", message}, {"data", data}}.dump();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns "A+%2B" into "A +": the plus becomes a space, and %2B gives 2 * 16 + 11 = 43, the code of
// '+'. A percent sign without two hex digits after it is kept as it stands.
std::string FormDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The server library refuses URL-encoded bodies above a few kilobytes, and a batch of fifty
// records is larger; the body is therefore read whole and decoded here.
std::multimap<std::string, std::string> FormOf(const std::string& body) {
  std::multimap<std::string, std::string> form;
  size_t start = 0;
  // The last pair sets end to the body's size, so start moves one past it and the loop ends. An
  // empty body or a trailing '&' only yields an empty pair, which is skipped.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::string pair = body.substr(start, end - start);
    if (!pair.empty()) {
      // Splitting comes before decoding, so an encoded '&' or '=' stays part of its value. Only
      // the first '=' separates: "a=b=c" gives "b=c" for a, and a key without '=' gets an empty
      // value.
      size_t equals = pair.find('=');
      form.emplace(FormDecode(pair.substr(0, equals)),
                   equals == std::string::npos ? std::string() : FormDecode(pair.substr(equals + 1)));
    }
    start = end + 1;
  }
  return form;
}

using Handler = std::function<void(const httplib::Request&, httplib::Response&, const std::string&)>;

// A POST route whose body is collected through a content reader.
void PostRoute(httplib::Server& server, const char* path, Handler handler) {
  // The handler is captured by copy because the route outlives this call.
  server.Post(path, [handler](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
    std::string body;
    reader([&body](const char* data, size_t length) {
      body.append(data, length);
      return true;
    });
    handler(request, response, body);
  });
}

// Tests presence only; a key with an empty value counts as there.
bool HasAll(const std::multimap<std::string, std::string>& form, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (form.find(key) == form.end()) return false;
  }
  return true;
}

std::string Get(const std::multimap<std::string, std::string>& form, const char* key) {
  auto it = form.find(key);
  return it == form.end() ? std::string() : it->second;
}

}  // namespace

// The argument is moved into options, so the other initialisers read this->options. Members are
// initialised in the order the class declares them, so options has to be declared before those
// that use it.
DevServices::DevServices(DevServicesOptions serviceOptions)
    : options(std::move(serviceOptions)),
      database(std::make_unique<CollectorDatabase>(this->options.Database)),
      signature(this->options.SignOffsets),
      server(std::make_unique<httplib::Server>()),
      timeOffset(this->options.TimeOffsetSeconds),
      faults(this->options.InitialFaults) {
  // Short keep-alive: clients reuse connections, and Stop() does not wait long on idle ones.
  server->set_keep_alive_timeout(1);
  if (!this->options.CorsOrigin.empty()) {
    server->set_default_headers({{"Access-Control-Allow-Origin", this->options.CorsOrigin}, {"Vary", "Origin"}});
    // Browsers send an OPTIONS request ahead of some cross-origin calls. This answers it with no
    // body, and the default headers add the allowed origin. With an empty CorsOrigin neither is
    // set up.
    server->Options(".*", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("Access-Control-Allow-Methods", "GET, POST");
      response.set_header("Access-Control-Allow-Headers", "Content-Type");
      response.status = 204;
    });
  }
  Routes();
}

// Destroying a std::thread that is still joinable would end the process, so the loop is stopped
// and joined first.
DevServices::~DevServices() { Stop(); }

void DevServices::Start() {
  // Port 0 lets the system pick a free port, which BaseUrl then reports. Binding happens on the
  // caller's thread, so a failure throws from here instead of being lost in the listening thread.
  if (options.Port == 0) {
    port = server->bind_to_any_port(options.Host);
  } else {
    port = server->bind_to_port(options.Host, options.Port) ? options.Port : -1;
  }
  if (port <= 0) throw std::runtime_error("cannot listen on " + options.Host + ":" + std::to_string(options.Port));
  thread = std::thread([this] { server->listen_after_bind(); });
  // stop() before the loop runs would be lost and Stop() would wait for ever.
  while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DevServices::Stop() {
  // Makes the call harmless before Start and when repeated, as when the destructor follows an
  // explicit Stop.
  if (!thread.joinable()) return;
  server->stop();
  thread.join();
}

std::string DevServices::BaseUrl() const { return "http://" + options.Host + ":" + std::to_string(port); }

void DevServices::SetFaults(const Faults& value) {
  std::lock_guard<std::mutex> guard(lock);
  faults = value;
}

int DevServices::RequestCount(const std::string& path) {
  std::lock_guard<std::mutex> guard(lock);
  // Uses find rather than operator[], so asking about a path that had no request adds no entry.
  auto it = requests.find(path);
  return it == requests.end() ? 0 : it->second;
}

namespace {

// Announces a body of DroppedBodySize bytes, then gives up before writing one, so the client sees
// a reply that breaks off instead of an HTTP error.
void DropReply(httplib::Response& response) {
  response.set_content_provider(DroppedBodySize, "text/plain",
                                [](size_t, size_t, httplib::DataSink&) { return false; });
}

}  // namespace

// Returns true when the response is already settled and the handler must return at once. raw has
// to point to an httplib::Response. A route that stores nothing passes no dropAfterStore, and that
// fault then has no effect on it.
bool DevServices::Fault(const std::string& path, void* raw, bool* dropAfterStore) {
  auto& response = *static_cast<httplib::Response*>(raw);
  Faults active;
  {
    std::lock_guard<std::mutex> guard(lock);
    // Counted before any fault is chosen, so RequestCount includes the requests that were spoiled.
    ++requests[path];
    bool matches = faults.PathPrefix.empty() || path.rfind(faults.PathPrefix, 0) == 0;
    if (!matches || faults.Count == 0) return false;
    // A count of 2 spoils the next two matching requests and then rests at 0, which means off; a
    // negative count is not used up.
    if (faults.Count > 0) --faults.Count;
    // Working on a copy lets the delay below run without the lock, so other requests are not held
    // up.
    active = faults;
  }
  if (active.DelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(active.DelayMs));
  // The delay combines with the other faults. Among those that settle the reply, Drop wins over
  // Status, and Status over Garbage.
  if (active.Drop) {
    DropReply(response);
    return true;
  }
  if (active.DropAfterStore && dropAfterStore != nullptr) *dropAfterStore = true;
  if (active.Status != 0) {
    response.status = active.Status;
    response.set_content("fault injected", "text/plain");
    return true;
  }
  if (active.Garbage) {
    response.set_content("<html>\x01\x02 not what you asked for", "text/html");
    return true;
  }
  return false;
}

void DevServices::Routes() {
  auto timeReply = [this](const httplib::Request& request, httplib::Response& response) {
    if (Fault(request.path, &response)) return;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + timeOffset.load() * 1000;
    char text[48];
    // The result is seconds with a three-digit fraction: 1700000000045 ms prints as
    // "1700000000.045". Without the zero padding it would read ".45".
    std::snprintf(text, sizeof(text), "%" PRId64 ".%03d", ms / 1000, static_cast<int>(ms % 1000));
    response.set_content(text, "text/plain");
  };
  server->Get(TimePath, timeReply);
  server->Get(PublicTimePath, timeReply);

  PostRoute(*server, RegisterPath,
            [this](const httplib::Request& request, httplib::Response& response, const std::string& body) {
              if (Fault(request.path, &response)) return;
              auto form = FormOf(body);
              if (!HasAll(form, {"AppName", "DeviceTime", "eId", "sign"})) {
                response.set_content(Reply(MissingFieldCode, "missing field"), JsonType);
                return;
              }
              if (!signature.CheckRegister(form)) {
                ++rejectedSignatures;
                response.set_content(Reply(SignErrorCode, "sign error"), JsonType);
                return;
              }
              nlohmann::json stored(nlohmann::json::value_t::object);
              for (const auto& [key, value] : form) stored[key] = value;
              // A repeated registration of the same eId gets the same uId, so a client that lost
              // the reply can simply ask again.
              std::string id = database->RegisterUser(Get(form, "eId"), Get(form, "AppName"), stored.dump());
              response.set_content(Reply(0, "success", {{"uId", id}}), JsonType);
            });

  PostRoute(*server, BatchPath,
            [this](const httplib::Request& request, httplib::Response& response, const std::string& body) {
              // Fault only sets this flag; it is acted on after the records are stored.
              bool dropAfterStore = false;
              if (Fault(request.path, &response, &dropAfterStore)) return;
              auto form = FormOf(body);
              if (!HasAll(form, {"uId", "AppName", "DeviceTime", "sign", "JsonData"})) {
                response.set_content(Reply(MissingFieldCode, "missing field"), JsonType);
                return;
              }
              if (!signature.CheckBatch(form)) {
                ++rejectedSignatures;
                response.set_content(Reply(SignErrorCode, "sign error"), JsonType);
                return;
              }
              if (!database->HasUser(Get(form, "uId"))) {
                response.set_content(Reply(UnknownUserCode, "unknown user"), JsonType);
                return;
              }
              // With exceptions turned off, malformed JSON gives a discarded value, which is not
              // an array and so ends as "bad JsonData".
              nlohmann::json list = nlohmann::json::parse(Get(form, "JsonData"), nullptr, false);
              std::vector<StoredRecord> records;
              bool valid = list.is_array();
              // The whole list is checked before anything is stored, so one bad record refuses the
              // batch. When the list is no array, an empty one takes its place and the loop does
              // not run.
              for (const auto& record : valid ? list : nlohmann::json::array()) {
                auto name = record.is_object() ? record.find("InterfaceName") : record.end();
                auto time = record.is_object() ? record.find("DeviceTime") : record.end();
                if (!record.is_object() || name == record.end() || !name->is_string() || time == record.end() ||
                    !time->is_number_integer()) {
                  valid = false;
                  break;
                }
                auto id = record.find("RecordId");
                // The id is optional: a missing one, or one that is not a string, becomes empty,
                // and AddRecords then keeps the record without looking for duplicates.
                std::string recordId = id != record.end() && id->is_string() ? id->get<std::string>() : "";
                records.push_back(
                    {Get(form, "uId"), name->get<std::string>(), time->get<int64_t>(), record.dump(), recordId});
              }
              if (!valid) {
                response.set_content(Reply(BadRecordsCode, "bad JsonData"), JsonType);
                return;
              }
              if (!database->AddRecords(Get(form, "uId"), Get(form, "AppName"), records)) {
                response.set_content(Reply(StoreFailedCode, "store failed"), JsonType);
                return;
              }
              // The records are already committed here. A client that sees the broken reply and
              // resends the batch has its records with ids skipped, while those without ids are
              // stored again.
              if (dropAfterStore) {
                DropReply(response);
                return;
              }
              // The count is the size of the batch received, including records skipped as
              // duplicates.
              response.set_content(Reply(0, "success", {{"count", records.size()}}), JsonType);
            });
}

}  // namespace devservices
