// WebRequest: one HTTP(S) request run by libcurl's multi interface on the main
// thread (by the browser's fetch in the web build). Send() hands it to the
// shared transfer set; PollAll(), called once a frame by the game root, moves
// every transfer on and marks finished ones done. TLS peer and host
// verification are always on; only http and https are used.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
  enum class Method { Get, Post };

  static std::shared_ptr<WebRequest> Get(std::string url);
  // A POST of `body` with the given Content-Type (none set when empty).
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  void SetRequestHeader(const std::string& name, const std::string& value);
  // Whole seconds for the complete transfer; 0 or less means no limit.
  void SetTimeout(int seconds) { timeoutSeconds = seconds; }
  // Starts the transfer. A request that cannot start is done at once with a network error.
  void Send();
  // Stops a transfer in progress; the request is then done with a network error.
  void Abort();

  const std::string& Url() const { return url; }
  bool IsDone() const { return done; }
  // The HTTP status of the reply, 0 when none arrived.
  long ResponseCode() const { return responseCode; }
  // A reply arrived with a status of 400 or above.
  bool IsHttpError() const { return done && !networkError && responseCode >= HttpErrorStatus; }
  // The transfer itself failed: no connection, time-out, TLS refusal, broken reply, abort.
  bool IsNetworkError() const { return done && networkError; }
  // For an HTTP error the status line ("404 Not Found"), for a network error libcurl's text.
  const std::string& Error() const { return error; }
  const std::string& DownloadedData() const { return body; }

  // Moves every running transfer on and completes the finished ones. Main thread only.
  static void PollAll();
  // Sleeps until a running transfer has something to do or `timeoutMs` passed; for loops
  // that would otherwise spin (tests, tools). Returns at once when nothing runs.
  static void WaitForActivity(int timeoutMs);
  static size_t RunningCount();

  // A stand-in for the network (tests, fuzzing): while set, Send() hands every request to it
  // instead of libcurl, and it answers through Complete(), at once or later. Empty restores curl.
  using Transport = std::function<void(WebRequest&)>;
  static void SetTransport(Transport transport);
  // Ends the request with a reply as a server would have sent it. A status of 0 is a transfer
  // that failed with `errorText` (no connection, TLS refusal, time-out).
  void Complete(long status, std::string replyBody, std::string errorText = {});

  static constexpr long HttpErrorStatus = 400;
  // A reply body beyond this is refused as a network error: no reply of ours comes near it,
  // and a broken or hostile server must not fill the memory.
  static constexpr size_t MaxReplyBytes = 1 << 20;

private:
  friend struct WebRequestTransfers;
  WebRequest(Method method, std::string url);
  void Finish(int curlCode);
  void FailWith(std::string message);

  Method method;
  std::string url;
  std::string requestBody;
  std::vector<std::pair<std::string, std::string>> headers;
  int timeoutSeconds = 0;
  void* easy = nullptr;        // CURL*, or the browser's emscripten_fetch_t*
  void* headerList = nullptr;  // curl_slist*
  std::string body;
  std::string statusLine;
  std::string error;
  std::vector<char> errorBuffer;
  long responseCode = 0;
  bool done = false;
  bool networkError = false;
  bool running = false;
};

}  // namespace engine
