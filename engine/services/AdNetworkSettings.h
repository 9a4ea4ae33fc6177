// AdNetworkSettings: how the simulated advertising network (network code 2)
// behaves: start-up delay, fill rate, load delay, ad length and the failure
// to force. The game fills it from the build settings; tests use Instant.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class AdNetworkFailureMode { None, LoadError, NoFill, ShowError };

struct AdNetworkSettings {
  static constexpr double DefaultInitDelaySeconds = 0.5;
  static constexpr double DefaultLoadDelaySeconds = 1.0;
  static constexpr double DefaultLengthSeconds = 5.0;

  double InitDelaySeconds = DefaultInitDelaySeconds;
  // Chance from 0 to 1 that a load fills; a miss is reported as "No fill".
  double FillRate = 1.0;
  double LoadDelaySeconds = DefaultLoadDelaySeconds;
  // The countdown of the full-screen ad; the reward is earned when it ends.
  double LengthSeconds = DefaultLengthSeconds;
  AdNetworkFailureMode FailureMode = AdNetworkFailureMode::None;
  // No delays and no countdown: every step completes at the next pump, so runs are deterministic.
  bool Instant = false;
  // The simulated viewer closes the ad as soon as its countdown ends.
  bool AutoClose = true;

  // "none", "load_error", "no_fill", "show_error".
  static std::optional<AdNetworkFailureMode> ParseFailureMode(std::string_view name);
};

}  // namespace engine
