/*
 * Hands drawing to the sprite, if one is set, with a fill amount clamped to 0..1; images start out
 * untouchable.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace engine {

UiImage::UiImage() { SetTouchable(false); }

void UiImage::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

void UiImage::DrawSelf(UiDrawList& list, const glm::mat3& matrix, float parentAlpha, bool parentGrayed) const {
  if (sprite) sprite->Draw(list, matrix, Size(), color, parentAlpha, parentGrayed, fillAmount);
}

}  // namespace engine
