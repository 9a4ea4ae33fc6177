// UiWindowFactory: makes window objects by class name. Each window class
// registers itself once (RegisterGameWindows); the window manager asks for
// the class its naming convention gives.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace siege {

class BaseUi;

class UiWindowFactory {
public:
  using Creator = std::function<std::shared_ptr<BaseUi>()>;

  static void Register(const std::string& className, Creator creator);
  // A new window of that class, or null when none is registered.
  static std::shared_ptr<BaseUi> Create(const std::string& className);
  static bool IsRegistered(const std::string& className);
  static std::vector<std::string> RegisteredNames();
  // Registers every window class of the game; safe to call more than once.
  static void RegisterGameWindows();

private:
  static std::map<std::string, Creator>& Creators();
};

}  // namespace siege
