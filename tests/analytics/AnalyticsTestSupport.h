// Support for the analytics tests: a fixture that steps the timers and the web
// requests as the game root does, runs frames until a condition holds (waiting
// on the network between frames), and a scripted loopback server whose replies
// a test queues up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/WebRequest.h"
#include "src/analytics/IAnalyticsDataStore.h"
#include "src/base/TimerService.h"
#include "src/settings/AnalyticsSettings.h"
#include "src/settings/BuildSettings.h"
#include "support/GameTest.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace siege::test {

// Does the game root's per-step and per-frame network and timer work.
class NetworkPump : public engine::Component {
public:
  void FixedUpdate(float /*dt*/) override { engine::Service<TimerService>().Update(); }
  void Update(float /*dt*/) override { engine::WebRequest::PollAll(); }
};

class AnalyticsTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::DeviceInfo::SetNetworkReachable(true);
    IAnalyticsDataStore::SetCurrent(nullptr);
    engine::Object* pump = engine::World::Create("NetworkPump");
    pump->AddComponent<NetworkPump>();
    engine::World::SetDontDestroyOnLoad(pump);
  }

  void TearDown() override {
    GameTest::TearDown();
    engine::DeviceInfo::SetNetworkReachable(true);
  }

  // Settings pointing every host at `baseUrl` (no trailing slash).
  static AnalyticsSettings SettingsFor(const std::string& baseUrl, float sendInterval = 120.0f) {
    AnalyticsSettings settings;
    settings.ProductName = "Siege Line";
    settings.Channel = "GooglePlay";
    settings.AnalyticsBaseUrl = baseUrl + "/RK_Operate_Data/";
    settings.AnalyticsSignOffsets = {4, 6, 9};
    settings.AnalyticsSendInterval = sendInterval;
    settings.WebTimeSite = baseUrl + "/ts.php";
    settings.WebTimeSiteBackup = baseUrl + "/RK_Server_Time/getServerTime.json";
    return settings;
  }

  // Frames of `dt` game seconds until `done` holds or `realSeconds` of wall time passed.
  bool RunUntil(const std::function<bool()>& done, double realSeconds = 10.0, float dt = 0.1f) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunFrames(1, dt);
      if (engine::WebRequest::RunningCount() > 0) engine::WebRequest::WaitForActivity(1);
    }
    return true;
  }

  // Game time passes with the network still served in between.
  void RunGameSeconds(float seconds, float dt = 0.1f) {
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      RunFrames(1, dt);
      if (engine::WebRequest::RunningCount() > 0) engine::WebRequest::WaitForActivity(1);
    }
  }
};

struct ScriptedReply {
  int Status = 200;
  std::string Body;
  int DelayMs = 0;
};

struct SeenRequest {
  std::string Method;
  std::string Path;
  std::string Target;
  std::string Body;
  std::multimap<std::string, std::string> Params;
  std::string ContentType;
};

// A loopback server answering every GET and POST with the next queued reply (or the fallback).
class ScriptedServer {
public:
  explicit ScriptedServer(ScriptedReply fallbackReply = {200, "ok", 0}) : fallback(std::move(fallbackReply)) {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      ScriptedReply reply;
      {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back({request.method, request.path, request.target, request.body,
                        std::multimap<std::string, std::string>(request.params.begin(), request.params.end()),
                        request.get_header_value("Content-Type")});
        if (replies.empty()) {
          reply = this->fallback;
        } else {
          reply = replies.front();
          replies.pop_front();
        }
      }
      if (reply.DelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.DelayMs));
      response.status = reply.Status;
      response.set_content(reply.Body, "text/plain");
    };
    // One request per connection, so that stopping never waits on an idle keep-alive connection.
    server.set_keep_alive_max_count(1);
    server.Get(".*", handler);
    server.Post(".*", handler);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // stop() before the loop runs would be lost and the join would wait for ever.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedServer() {
    server.stop();
    thread.join();
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }
  void Queue(ScriptedReply reply) {
    std::lock_guard<std::mutex> guard(lock);
    replies.push_back(std::move(reply));
  }
  void SetFallback(ScriptedReply reply) {
    std::lock_guard<std::mutex> guard(lock);
    fallback = std::move(reply);
  }
  std::vector<SeenRequest> Seen() {
    std::lock_guard<std::mutex> guard(lock);
    return seen;
  }
  size_t SeenCount() {
    std::lock_guard<std::mutex> guard(lock);
    return seen.size();
  }

private:
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex lock;
  std::deque<ScriptedReply> replies;
  ScriptedReply fallback;
  std::vector<SeenRequest> seen;
};

// A free loopback port that refuses connections: bound once without listening, then released.
inline int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace siege::test
