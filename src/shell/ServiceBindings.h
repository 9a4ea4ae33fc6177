// ServiceBindings: the one place where the battle's hooks are bound to the
// player services and the player services' host and tuning to the battle.
// The root object installs them at start-up, before any service is made.
#pragma once

namespace siege {

class ServiceBindings {
public:
  static void Install();
};

}  // namespace siege
