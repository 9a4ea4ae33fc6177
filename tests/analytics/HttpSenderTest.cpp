/*
 * Drives HttpSender's GET and POST against scripted local servers, a closed port and a server with
 * a self-signed certificate. A test hands over a callback that copies the response into a local
 * Result, then runs engine frames until it is marked as called and compares the copied fields. The
 * frames matter, because a finished request reports back from a later frame; only the path without
 * a network answers within the call itself.
 */
#include "analytics/AnalyticsTestSupport.h"
#include "engine/core/ServiceSet.h"
#include "src/analytics/HttpSender.h"
#include "support/RunProgram.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace siege::test {
namespace {

class HttpSenderTest : public AnalyticsTest {
protected:
  // Runs one call to completion; the response's fields are copied out inside the callback.
  struct Result {
    bool called = false;
    long code = 0;
    bool anyError = false, httpError = false, networkError = false;
    std::optional<std::string> text;
    std::string message;
    int64_t frame = 0;
  };
  // The returned lambda holds a reference, so the Result must stay alive for as long as the
  // callback may still run.
  static HttpSender::Callback Into(Result& result) {
    return [&result](HttpResponse& response) {
      result.called = true;
      result.code = response.ResponseCode();
      result.anyError = response.IsAnyError();
      result.httpError = response.IsHttpError();
      result.networkError = response.IsNetworkError();
      result.text = response.Text();
      result.message = response.ErrorMessage();
      result.frame = engine::Time::frameCount;
    };
  }
};

TEST_F(HttpSenderTest, WithoutNetworkTheCallbackRunsBeforeTheCallReturns) {
  engine::DeviceInfo::SetNetworkReachable(false);
  Result result;
  HttpSender("http://127.0.0.1:1/").HttpGet(nullptr, "x", nullptr, Into(result), 5);
  EXPECT_TRUE(result.called);
  EXPECT_EQ(result.code, -1);
  EXPECT_TRUE(result.anyError);
  EXPECT_FALSE(result.text.has_value());
  EXPECT_EQ(result.message, "Network Error: -1, Message: No Network");
}

TEST_F(HttpSenderTest, HttpErrorStatusesGiveNoTextAndTheHttpErrorMessage) {
  struct Case {
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {{404, "Http Error: 404, Message: 404 Not Found"},
                                   {500, "Http Error: 500, Message: 500 Internal Server Error"}};
  for (const Case& c : cases) {
    ScriptedServer server({c.status, "body that must not show", 0});
    Result result;
    HttpSender(server.BaseUrl()).HttpGet(nullptr, "/missing", nullptr, Into(result), 5);
    ASSERT_TRUE(RunUntil([&] { return result.called; })) << c.status;
    EXPECT_EQ(result.code, c.status);
    // An HTTP status error and a network error exclude each other, while IsAnyError is true for
    // both. A 404 sets the first; the refused connection further down sets the second.
    EXPECT_TRUE(result.anyError && result.httpError && !result.networkError) << c.status;
    EXPECT_FALSE(result.text.has_value()) << c.status;
    EXPECT_EQ(result.message, c.message);
  }
}

TEST_F(HttpSenderTest, GetAppendsThePairsInStoredOrderUnescaped) {
  ScriptedServer server;
  Result result;
  // b comes before a so that sorting would show: the pairs join to "b=2&a=1" and follow the path
  // after a question mark.
  HttpSender::Form form = {{"b", "2"}, {"a", "1"}};
  HttpSender(server.BaseUrl()).HttpGet(nullptr, "/q", &form, Into(result), 5);
  ASSERT_TRUE(RunUntil([&] { return result.called; }));
  ASSERT_EQ(server.SeenCount(), 1u);
  EXPECT_EQ(server.Seen()[0].Target, "/q?b=2&a=1");
  EXPECT_EQ(result.text, "ok");
  EXPECT_EQ(HttpSender::HttpArgsJoin(&form), "b=2&a=1");
  EXPECT_EQ(HttpSender::HttpArgsJoin(nullptr), "");
}

TEST_F(HttpSenderTest, PostSendsAnEncodedFormThatDecodesToTheSameValues) {
  ScriptedServer server;
  Result result;
  // These values hold characters that form encoding itself uses. Sent raw, the & in "x&y=z" would
  // end the value early, and the + in "line+1%" would come back as a space.
  HttpSender::Form form = {{"JsonData", R"([{"a":"x&y=z"}])"}, {"name", "攻城 line+1%"}, {"empty", ""}};
  HttpSender(server.BaseUrl()).HttpPost(nullptr, "/form", form, Into(result), 5);
  ASSERT_TRUE(RunUntil([&] { return result.called; }));
  SeenRequest seen = server.Seen().at(0);
  EXPECT_EQ(seen.Method, "POST");
  EXPECT_EQ(seen.ContentType, "application/x-www-form-urlencoded");
  for (const auto& [key, value] : form) {
    auto it = seen.Params.find(key);
    ASSERT_NE(it, seen.Params.end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
}

TEST_F(HttpSenderTest, CallbackRunsOneFrameAfterTheRequestFinished) {
  ScriptedServer server;
  Result result;
  HttpSender(server.BaseUrl()).HttpGet(nullptr, "/", nullptr, Into(result), 5);
  // The transfer completes in some frame's poll; frameCount counts finished frames, so a callback in
  // the next frame reads the same number as was read right after the finishing frame.
  int64_t finishedAfter = 0;
  // Frames are stepped one at a time here, since the frame that finishes the transfer has to be
  // noticed; the deadline keeps a lost callback from looping forever.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!result.called && std::chrono::steady_clock::now() < deadline) {
    engine::WebRequest::WaitForActivity(5);
    RunFrames(1);
    if (finishedAfter == 0 && engine::WebRequest::RunningCount() == 0) {
      finishedAfter = engine::Time::frameCount;
      EXPECT_FALSE(result.called) << "the callback ran in the frame the request finished";
    }
  }
  ASSERT_TRUE(result.called);
  // If the transfer ends in the fifth frame, the count reads 5 after it, and the callback in the
  // sixth frame still reads 5.
  EXPECT_EQ(result.frame, finishedAfter);
  EXPECT_FALSE(result.anyError);
}

TEST_F(HttpSenderTest, TransportFaultsAreNetworkErrorsWithTheirMessage) {
  struct Case {
    const char* name;
    std::function<std::string(ScriptedServer&)> url;
    int timeout;
  };
  ScriptedServer slow({200, "late", 1500});
  const std::vector<Case> cases = {
      {"refused", [](ScriptedServer&) { return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"; }, 5},
      {"time-out", [](ScriptedServer& s) { return s.BaseUrl() + "/slow"; }, 1},
  };
  for (const Case& c : cases) {
    Result result;
    engine::Service<HttpSender>().HttpGet(nullptr, c.url(slow), nullptr, Into(result), c.timeout);
    ASSERT_TRUE(RunUntil([&] { return result.called; })) << c.name;
    EXPECT_TRUE(result.networkError && result.anyError && !result.httpError) << c.name;
    EXPECT_FALSE(result.text.has_value()) << c.name;
    // rfind from position 0 can match only at the start. The rest of the message is the
    // transport's own wording, so it is left open.
    EXPECT_EQ(result.message.rfind("Network Error: 0, Message: ", 0), 0u) << c.name << ": " << result.message;
  }
}

TEST_F(HttpSenderTest, SelfSignedCertificateIsRefused) {
  namespace fs = std::filesystem;
  std::string cert = (fs::path(dataDir) / "cert.pem").string();
  std::string key = (fs::path(dataDir) / "key.pem").string();
  if (RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                  "-keyout", key, "-out", cert}) != 0) {
    GTEST_SKIP() << "openssl could not make a certificate";
  }
  httplib::SSLServer server(cert.c_str(), key.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get(
      "/", [](const httplib::Request&, httplib::Response& response) { response.set_content("secret", "text/plain"); });
  // Binding before the thread starts makes the port known here, to go into the URL below.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  Result result;
  engine::Service<HttpSender>().HttpGet(nullptr, "https://127.0.0.1:" + std::to_string(port) + "/", nullptr,
                                        Into(result), 5);
  // The outcome is kept and asserted only after the join: a failed ASSERT returns at once, and
  // destroying a thread that is still joinable ends the whole program.
  bool finished = RunUntil([&] { return result.called; });
  server.stop();
  thread.join();
  ASSERT_TRUE(finished);
  EXPECT_TRUE(result.networkError);
  EXPECT_FALSE(result.text.has_value());
  // Other network errors would set the flag too; naming the certificate shows that this was the
  // reason and not, say, a refused connection.
  EXPECT_NE(result.message.find("certificate"), std::string::npos) << result.message;
}

TEST_F(HttpSenderTest, DestroyedHolderDropsTheCallback) {
  // The reply is delayed so that the request is still under way when the holder goes after one
  // frame.
  ScriptedServer server({200, "ok", 200});
  engine::Object* holder = engine::World::Create("holder");
  Result result;
  HttpSender(server.BaseUrl()).HttpGet(holder, "/", nullptr, Into(result), 5);
  RunFrames(1);
  engine::World::Destroy(holder);
  RunGameSeconds(1.0f);
  // Without proof that the request reached the server, a callback that never ran would show
  // nothing.
  ASSERT_TRUE(RunUntil([&] { return server.SeenCount() > 0; }));
  RunFrames(3);
  EXPECT_FALSE(result.called);
  EXPECT_EQ(engine::WebRequest::RunningCount(), 0u);
}

}  // namespace
}  // namespace siege::test
