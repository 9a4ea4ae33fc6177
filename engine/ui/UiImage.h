// UiImage: shows one sprite of a package, stretched over the node, tinted by a
// colour and optionally cut to a fill amount (for progress-like images).
#pragma once

#include "engine/ui/UiNode.h"
#include "engine/ui/UiSprite.h"

#include <memory>

namespace engine {

class UiImage : public UiNode {
public:
  UiImage();

  void SetSprite(std::shared_ptr<const UiSprite> value) { sprite = std::move(value); }
  const UiSprite* Sprite() const { return sprite.get(); }
  void SetColor(const UiColor& value) override { color = value; }
  UiColor Color() const { return color; }
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value);

protected:
  void DrawSelf(UiDrawList& list, const glm::mat3& matrix, float alpha, bool grayed) const override;

private:
  std::shared_ptr<const UiSprite> sprite;
  UiColor color{1.0f};
  float fillAmount = 1.0f;
};

}  // namespace engine
