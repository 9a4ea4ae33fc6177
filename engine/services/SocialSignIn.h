// SocialSignIn: the desktop stand-in for the social network's sign-in. A
// sign-in answers after a short delay (succeeding, or failing or cancelled
// when the settings say so); the graph request for "me?fields=email" answers
// with the configured address. Answers arrive when the world pumps it.
#pragma once

#include "engine/core/ServiceSet.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SocialSignInFailureMode { None, Fail, Cancel };

struct SocialSignInSettings {
  static constexpr double DefaultDelaySeconds = 0.5;
  double DelaySeconds = DefaultDelaySeconds;
  SocialSignInFailureMode FailureMode = SocialSignInFailureMode::None;
  // The address the profile request reports; empty reports none.
  std::string Email;

  // "none", "fail", "cancel".
  static std::optional<SocialSignInFailureMode> ParseFailureMode(std::string_view name);
};

struct SocialLoginResult {
  bool IsLoggedIn = false;
  bool Cancelled = false;
  std::string Error;
  std::vector<std::string> GrantedPermissions;
};

struct SocialGraphReply {
  std::string Error;      // empty on success
  std::string RawResult;  // the JSON text of the reply
};

class SocialSignIn {
public:
  static constexpr const char* ProfileEmailPath = "me?fields=email";
  static constexpr const char* FailedError = "Sign-in failed";
  static constexpr const char* NotSignedInError = "Not signed in";
  static constexpr const char* UnknownPathError = "Unknown graph path";

  void Configure(const SocialSignInSettings& settings);
  const SocialSignInSettings& Settings() const { return settings; }

  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const SocialLoginResult&)> callback);
  bool IsLoggedIn() const { return loggedIn; }
  // Only GET of the profile path is served.
  void GraphRequest(const std::string& path, const std::string& method,
                    std::function<void(const SocialGraphReply&)> callback);

  // Delivers the answers that are due at `now` (seconds of real time since start).
  void Pump(double now);
  size_t PendingCount() const { return pending.size(); }

private:
  struct Pending {
    double DueAt = 0.0;
    std::function<void()> Deliver;
  };
  static void EnsurePump();
  double DueTime() const;

  SocialSignInSettings settings;
  std::vector<Pending> pending;
  bool loggedIn = false;
};

}  // namespace engine
