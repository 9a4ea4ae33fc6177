// UiController: a named switch of a component with pages; choosing a page
// applies what the layout declared for it on the component's children (their
// gears: visibility, place, size, look, colour, text, icon).
#pragma once

#include "engine/core/Delegate.h"
#include "engine/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class UiComponent;

// What one child does on each page of one controller; absent maps leave that property alone.
struct UiGear {
  struct Look {
    float Alpha = 1.0f;
    float Rotation = 0.0f;
    bool Grayed = false;
    bool Touchable = true;
  };
  std::string Controller;
  std::optional<std::set<int>> VisiblePages;
  std::map<int, glm::vec2> Position;
  std::map<int, glm::vec2> Size;
  std::map<int, glm::vec2> Scale;
  std::map<int, Look> Looks;
  std::map<int, UiColor> Colors;
  std::map<int, std::string> Texts;
  std::map<int, std::string> Icons;
  // Whether the controller's current page hides the node; a node shows only when no gear hides it.
  bool Hidden = false;
};

class UiController {
public:
  UiController(UiComponent& owner, std::string name, std::vector<std::string> pageNames);

  const std::string& Name() const { return name; }
  UiComponent& Owner() const { return *owner; }
  int PageCount() const { return static_cast<int>(pages.size()); }

  int SelectedIndex() const { return selected; }
  // Out-of-range indices are ignored; choosing the current page changes nothing.
  void SetSelectedIndex(int index);
  std::string SelectedPage() const;
  void SetSelectedPage(const std::string& pageName);

  Event<UiController&> onChanged;

private:
  UiComponent* owner;
  std::string name;
  std::vector<std::string> pages;
  int selected = 0;
  int previous = -1;
};

}  // namespace engine
