// The build-variant enumerations of the SDK settings: the store channel, the
// platform and the sales area. Stored as 32-bit integers.
#pragma once

#include <cstdint>

namespace siege {

enum class SDKChannel : int32_t { AppStore = 0, GooglePlay = 1, Mainland = 2 };

enum class SDKPlatform : int32_t { iOS = 0, Android = 1, PC = 2 };

enum class AreaInfo : int32_t { Mainland = 0, Overseas = 1 };

}  // namespace siege
