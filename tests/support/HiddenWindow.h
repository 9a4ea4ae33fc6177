// OpenHiddenWindow: a hidden window with a GL context for tests that draw;
// null, with the reason in `why`, on a machine without GL (the test skips).
#pragma once

#include "engine/platform/SdlPlatform.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace siege::test {

inline std::unique_ptr<engine::SdlPlatform> OpenHiddenWindow(std::string& why) {
  try {
    engine::SdlPlatformOptions options;
    options.Hidden = true;
    return std::make_unique<engine::SdlPlatform>(options);
  } catch (const std::runtime_error& error) {
    why = error.what();
    return nullptr;
  }
}

}  // namespace siege::test
