/*
 * Answers sign-ins and graph requests later, not at once. Each request queues a closure with a due
 * time, and a world system calls Pump in its late frame to run the closures that have come due.
 * Both sides use real time since startup, so the two are comparable. A sign-in sets the logged-in
 * flag only on delivery, and a graph request reads it on delivery too.
 */
#include "engine/services/SocialSignIn.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

class SocialSignInPump : public WorldSystem {
public:
  void LateFrame(float /*dt*/, float /*unscaledDt*/) override {
    // Looked up every frame, so the system does nothing while no sign-in service is registered.
    if (engine::HasService<SocialSignIn>()) engine::Service<SocialSignIn>().Pump(Time::realtimeSinceStartup);
  }
};

}  // namespace

std::optional<SocialSignInFailureMode> SocialSignInSettings::ParseFailureMode(std::string_view name) {
  if (name == "none") return SocialSignInFailureMode::None;
  if (name == "fail") return SocialSignInFailureMode::Fail;
  if (name == "cancel") return SocialSignInFailureMode::Cancel;
  return std::nullopt;
}

void SocialSignIn::Configure(const SocialSignInSettings& value) { settings = value; }

// Checked on every request, because the current world may have changed since the last one and the
// new world would have no pump.
void SocialSignIn::EnsurePump() {
  World& world = World::Current();
  if (world.GetSystem<SocialSignInPump>() == nullptr) world.AddSystem(std::make_unique<SocialSignInPump>());
}

// A negative delay counts as zero. With a delay of 0.5, a request made at 10.0 is due at 10.5.
double SocialSignIn::DueTime() const { return Time::realtimeSinceStartup + std::max(0.0, settings.DelaySeconds); }

void SocialSignIn::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                            std::function<void(const SocialLoginResult&)> callback) {
  EnsurePump();
  // The settings are read on delivery, so a Configure made meanwhile changes the outcome but not
  // the due time. The closure keeps `this`, so the object must not move while answers are pending.
  pending.push_back({DueTime(), [this, permissions, callback = std::move(callback)] {
                       SocialLoginResult result;
                       switch (settings.FailureMode) {
                         case SocialSignInFailureMode::None:
                           loggedIn = true;
                           result.IsLoggedIn = true;
                           result.GrantedPermissions = permissions;
                           break;
                         // Failing or cancelling leaves `loggedIn` alone, so an earlier successful
                         // sign-in still counts.
                         case SocialSignInFailureMode::Fail: result.Error = FailedError; break;
                         case SocialSignInFailureMode::Cancel: result.Cancelled = true; break;
                       }
                       if (callback) callback(result);
                     }});
}

void SocialSignIn::GraphRequest(const std::string& path, const std::string& method,
                                std::function<void(const SocialGraphReply&)> callback) {
  EnsurePump();
  pending.push_back({DueTime(), [this, path, method, callback = std::move(callback)] {
                       SocialGraphReply reply;
                       if (!loggedIn) {
                         reply.Error = NotSignedInError;
                       } else if (path != ProfileEmailPath || method != "GET") {
                         reply.Error = UnknownPathError;
                       } else {
                         nlohmann::json body = {{"id", "0"}};
                         if (!settings.Email.empty()) body["email"] = settings.Email;
                         reply.RawResult = body.dump();
                       }
                       if (callback) callback(reply);
                     }});
}

void SocialSignIn::Pump(double now) {
  std::vector<Pending> due;
  // Due items leave `pending` before any is delivered, because a callback may queue another
  // request and so change the vector. Such a request waits for a later Pump, even with no delay.
  std::erase_if(pending, [&](Pending& item) {
    if (item.DueAt > now) return false;
    due.push_back(std::move(item));
    return true;
  });
  for (Pending& item : due) item.Deliver();
}

}  // namespace engine
