// UiNode: one element of the retained UI tree. It carries the properties every
// element shares (place, size, pivot, scale, rotation, alpha, visibility,
// touchability, greying, name, custom data, sorting order), the touch and click
// events, and the per-page settings of controllers. UiRoot dispatches touches
// to it and draws it; layouts build it through UiPackage.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Tween.h"
#include "engine/ui/UiController.h"
#include "engine/ui/UiTypes.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class UiComponent;
class UiDrawList;
class UiGroup;

class UiNode : public std::enable_shared_from_this<UiNode> {
public:
  using TouchEvent = Event<UiEventContext&>;

  UiNode();
  virtual ~UiNode();
  UiNode(const UiNode&) = delete;
  UiNode& operator=(const UiNode&) = delete;

  std::string name;
  // Custom data set in the layout; a text field's holds its language text id.
  std::string data;
  // "ui://Package/Item" of the package item this node was made from, empty for plain children.
  std::string resourceURL;

  float X() const { return position.x; }
  float Y() const { return position.y; }
  glm::vec2 XY() const { return position; }
  void SetXY(float x, float y);
  void SetX(float x) { SetXY(x, position.y); }
  void SetY(float y) { SetXY(position.x, y); }

  float Width() const { return size.x; }
  float Height() const { return size.y; }
  glm::vec2 Size() const { return size; }
  void SetSize(float width, float height);
  void SetWidth(float width) { SetSize(width, size.y); }
  void SetHeight(float height) { SetSize(size.x, height); }

  // Scale and rotation turn around the pivot (fractions of the size). With asAnchor the
  // position names where the pivot lies; otherwise it names the top-left corner.
  glm::vec2 Pivot() const { return pivot; }
  bool PivotAsAnchor() const { return pivotAsAnchor; }
  void SetPivot(float x, float y, bool asAnchor = false);

  glm::vec2 Scale() const { return scale; }
  void SetScale(float x, float y);
  float Rotation() const { return rotation; }  // degrees, clockwise on screen
  void SetRotation(float degrees);
  float Alpha() const { return alpha; }
  void SetAlpha(float value);

  bool Visible() const { return visible; }
  void SetVisible(bool value) { visible = value; }
  // Visible itself, not hidden by a controller page or its group, and so are all its parents.
  bool VisibleInHierarchy() const;
  // Visible itself and not hidden by a controller page or its group (parents not asked).
  bool IsShown() const;
  bool Touchable() const { return touchable; }
  void SetTouchable(bool value) { touchable = value; }
  bool Grayed() const { return grayed; }
  void SetGrayed(bool value) { grayed = value; }
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int value);

  UiComponent* Parent() const { return parent; }
  void RemoveFromParent();
  // On the root, through every parent.
  bool OnStage() const;
  // Centres the node in its parent (the root when it has none).
  void Center();
  UiGroup* Group() const { return group; }
  void SetGroup(UiGroup* value) { group = value; }

  // The matrix from this node's local space to its parent's.
  glm::mat3 LocalMatrix() const;
  // The matrix from this node's local space to the root's.
  glm::mat3 GlobalMatrix() const;
  glm::vec2 LocalToGlobal(glm::vec2 local) const;
  glm::vec2 GlobalToLocal(glm::vec2 global) const;
  // Whether a point in local space lies inside the node's rectangle.
  virtual bool ContainsLocal(glm::vec2 local) const;

  // The text a node stands for: a text field's text, a button's title, a progress bar's title.
  virtual std::string Text() const { return {}; }
  virtual void SetText(const std::string& /*value*/) {}
  // The icon URL of a loader or a button.
  virtual std::string Icon() const { return {}; }
  virtual void SetIcon(const std::string& /*url*/) {}
  // A fill colour for the kinds that have one (graph, image, loader, text).
  virtual void SetColor(const UiColor& /*color*/) {}

  TouchEvent onTouchBegin;
  TouchEvent onTouchMove;
  TouchEvent onTouchEnd;
  TouchEvent onClick;

  // Settings that follow a controller of the parent component, declared in the layout.
  std::vector<UiGear> gears;
  void ApplyGears(const UiController& controller);

  // Linear tweens of the node's properties; they stop by themselves when the node goes.
  TweenHandle TweenFade(float to, float duration);
  TweenHandle TweenScale(glm::vec2 to, float duration);
  TweenHandle TweenValue(float from, float to, float duration, std::function<void(UiNode&, float)> step);

  // Appends what the node looks like; parentMatrix maps its parent's space to the root's.
  virtual void Draw(UiDrawList& list, const glm::mat3& parentMatrix, float parentAlpha, bool parentGrayed) const;

  // Called by the touch dispatcher before the listeners; buttons and lists react here.
  virtual void TouchBeganInternal(UiEventContext& /*context*/) {}
  virtual void TouchMovedInternal(UiEventContext& /*context*/) {}
  virtual void TouchEndedInternal(UiEventContext& /*context*/) {}
  // A node that took the touch over (a list that scrolls) tells the dispatcher to drop the click.
  virtual bool CancelsClick() const { return false; }
  virtual void ClickedInternal(UiEventContext& /*context*/) {}

protected:
  virtual void OnSizeChanged() {}
  // Draws the node's own look in its local space (matrix maps local to root).
  virtual void DrawSelf(UiDrawList& /*list*/, const glm::mat3& /*matrix*/, float /*alpha*/, bool /*grayed*/) const {}

private:
  friend class UiComponent;

  UiComponent* parent = nullptr;
  UiGroup* group = nullptr;
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 pivot{0.0f};
  bool pivotAsAnchor = false;
  glm::vec2 scale{1.0f};
  float rotation = 0.0f;
  float alpha = 1.0f;
  bool visible = true;
  bool gearHidden = false;
  bool touchable = true;
  bool grayed = false;
  int sortingOrder = 0;
};

using UiNodePtr = std::shared_ptr<UiNode>;

}  // namespace engine
