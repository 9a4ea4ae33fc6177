/*
 * Matches failure-mode names exactly, including case; any other text, even an empty string, gives
 * nullopt rather than None.
 */
#include "engine/services/AdNetworkSettings.h"

namespace engine {

std::optional<AdNetworkFailureMode> AdNetworkSettings::ParseFailureMode(std::string_view name) {
  if (name == "none") return AdNetworkFailureMode::None;
  if (name == "load_error") return AdNetworkFailureMode::LoadError;
  if (name == "no_fill") return AdNetworkFailureMode::NoFill;
  if (name == "show_error") return AdNetworkFailureMode::ShowError;
  return std::nullopt;
}

}  // namespace engine
