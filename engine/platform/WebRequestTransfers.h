// WebRequestTransfers: the requests in flight and the test transport, shared
// by the request's common code and its transfer back end (libcurl on the
// desktop, the browser's fetch in the web build).
#pragma once

#include "engine/platform/WebRequest.h"

#include <unordered_set>

namespace engine {

struct WebRequestTransfers {
  static WebRequestTransfers& Get();

  std::unordered_set<WebRequest*> running;
  WebRequest::Transport transport;
};

}  // namespace engine
