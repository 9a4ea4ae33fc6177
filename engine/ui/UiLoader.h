// UiLoader: shows the item a URL names ("ui://Package/item"): a sprite fitted
// into the node with its aspect kept and centred. An empty or unknown URL
// shows nothing.
#pragma once

#include "engine/ui/UiNode.h"
#include "engine/ui/UiSprite.h"

#include <memory>
#include <string>

namespace engine {

class UiLoader : public UiNode {
public:
  UiLoader();

  std::string Icon() const override { return url; }
  void SetIcon(const std::string& value) override;
  const std::string& Url() const { return url; }
  // Whether the URL led to something to show.
  bool HasContent() const;
  void SetColor(const UiColor& value) override { color = value; }
  UiColor Color() const { return color; }
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value);

protected:
  void DrawSelf(UiDrawList& list, const glm::mat3& matrix, float alpha, bool grayed) const override;

private:
  std::string url;
  // Resolved again on use while empty: the URL may name a package that loads later.
  mutable std::shared_ptr<const UiSprite> sprite;
  UiColor color{1.0f};
  float fillAmount = 1.0f;
};

}  // namespace engine
