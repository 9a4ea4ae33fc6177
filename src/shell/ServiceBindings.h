// ServiceBindings: the one place where the battle's, the advertising code's
// and the windows' hooks are bound to the real services, and the player
// services' host and tuning to the battle. The root object installs them first.
#pragma once

namespace siege {

class ServiceBindings {
public:
  static void Install();
};

}  // namespace siege
