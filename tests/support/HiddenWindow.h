// OpenHiddenWindow: a hidden window with a GL context for tests that draw;
// null, with the reason in `why`, on a machine without GL (the test skips).
#pragma once

#include "engine/platform/SdlPlatform.h"

#include <dlfcn.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace siege::test {

// The GL driver allocates memory it never frees and is unloaded at exit, after which the
// leak checker can no longer tell its allocations from ours. Pinned, its frames keep their
// names and tests/lsan.supp leaves them out, so the game's own leaks still fail the test.
inline void KeepGlDriverLoaded() {
  for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libGL.so.1", "libgallium_dri.so",
                              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
}

inline std::unique_ptr<engine::SdlPlatform> OpenHiddenWindow(std::string& why, int width = engine::Screen::DesignWidth,
                                                             int height = engine::Screen::DesignHeight) {
  KeepGlDriverLoaded();
  try {
    engine::SdlPlatformOptions options;
    options.Hidden = true;
    options.Width = width;
    options.Height = height;
    return std::make_unique<engine::SdlPlatform>(options);
  } catch (const std::runtime_error& error) {
    why = error.what();
    return nullptr;
  }
}

}  // namespace siege::test
