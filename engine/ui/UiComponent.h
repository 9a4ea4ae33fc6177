// UiComponent: a node with children, controllers and transitions; the unit a
// package item builds and the base of buttons, progress bars, lists and
// windows. Children are kept in drawing order (sorting order, then insertion).
#pragma once

#include "engine/ui/UiController.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiTransition.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class UiComponent : public UiNode {
public:
  UiComponent();
  ~UiComponent() override;

  // Adds the child last among those of its sorting order; a child of another parent moves here.
  UiNode* AddChild(UiNodePtr child);
  UiNode* AddChildAt(UiNodePtr child, int index);
  // Takes the child out and hands back the owning pointer (null when it is not a child).
  UiNodePtr RemoveChild(UiNode* child);
  int NumChildren() const { return static_cast<int>(children.size()); }
  UiNode* GetChildAt(int index) const;
  int GetChildIndex(const UiNode* child) const;
  // The first direct child of that name, or null.
  UiNode* GetChild(const std::string& childName) const;
  // A child reached by names joined with '.', such as "Com_Start.Btn_Start".
  UiNode* GetChildByPath(const std::string& path) const;
  template <typename T>
  T* GetChild(const std::string& childName) const {
    return dynamic_cast<T*>(GetChild(childName));
  }
  const std::vector<UiNodePtr>& Children() const { return children; }
  // Restores the order after a child's sorting order changed.
  void SortChildren();

  UiController* AddController(const std::string& controllerName, std::vector<std::string> pageNames);
  UiController* GetController(const std::string& controllerName) const;
  UiController* GetControllerAt(int index) const;
  int NumControllers() const { return static_cast<int>(controllers.size()); }
  // Applies the controller's current page to the children's gears.
  void ApplyController(const UiController& controller);

  UiTransition* AddTransition(const std::string& transitionName);
  UiTransition* GetTransition(const std::string& transitionName) const;
  UiTransition* GetTransitionAt(int index) const;
  int NumTransitions() const { return static_cast<int>(transitions.size()); }

  // A component stands for the text and icon of its children "title" and "icon", when it has them.
  std::string Text() const override;
  void SetText(const std::string& value) override;
  std::string Icon() const override;
  void SetIcon(const std::string& url) override;

  // An opaque component takes touches on its whole rectangle, not only on its children.
  bool opaque = false;

  // The topmost visible, touchable node under a point in local space, or null.
  virtual UiNode* HitTestLocal(glm::vec2 local);

  // Runs once after a package item has built the children, controllers and transitions.
  virtual void OnConstructed() {}

protected:
  void DrawSelf(UiDrawList& list, const glm::mat3& matrix, float alpha, bool grayed) const override;

private:
  std::vector<UiNodePtr> children;
  std::vector<std::unique_ptr<UiController>> controllers;
  std::vector<std::unique_ptr<UiTransition>> transitions;
};

using UiComponentPtr = std::shared_ptr<UiComponent>;

}  // namespace engine
