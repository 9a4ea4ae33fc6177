/*
 * Resolves a URL to a sprite and draws it scaled evenly and centred in the node. SetIcon looks the
 * sprite up at once, and HasContent, which DrawSelf calls first, tries again while none is found.
 */
#include "engine/ui/UiLoader.h"

#include "engine/ui/UiPackage.h"

#include <algorithm>

namespace engine {

UiLoader::UiLoader() { SetTouchable(false); }

void UiLoader::SetIcon(const std::string& value) {
  url = value;
  sprite = url.empty() ? nullptr : UiPackage::GetSpriteByURL(url);
}

bool UiLoader::HasContent() const {
  if (!sprite && !url.empty()) sprite = UiPackage::GetSpriteByURL(url);
  return sprite != nullptr;
}

void UiLoader::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

void UiLoader::DrawSelf(UiDrawList& list, const glm::mat3& matrix, float parentAlpha, bool parentGrayed) const {
  if (!HasContent() || sprite->Size.x <= 0.0f || sprite->Size.y <= 0.0f) return;
  // The smaller ratio keeps the whole sprite inside: 100x50 in a 200x200 node gives min(2, 4) = 2,
  // so it shows as 200x100, moved down by 50.
  const float fit = std::min(Width() / sprite->Size.x, Height() / sprite->Size.y);
  const glm::vec2 shown = sprite->Size * fit;
  glm::mat3 offset(1.0f);
  offset[2] = glm::vec3((Size() - shown) * 0.5f, 1.0f);
  sprite->Draw(list, matrix * offset, shown, color, parentAlpha, parentGrayed, fillAmount);
}

}  // namespace engine
