// SoundData: one pooled play record: the sound table row being played and
// what to run when the sound counts as finished. SoundServices pools them.
#pragma once

#include "src/config/SoundConfig.h"

#include <functional>
#include <memory>

namespace siege {

class SoundData {
public:
  std::shared_ptr<const SoundConfig> Config;
  std::function<void()> Complete;

  void Clear() {
    Config.reset();
    Complete = nullptr;
  }
};

}  // namespace siege
