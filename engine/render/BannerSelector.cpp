/*
 * Swaps the banner mesh when the side changes, whether set directly or derived from colour. Every
 * path ends in Show, which remembers the side it last applied. LateUpdate does the colour search
 * only when the property block's version has moved.
 */
#include "engine/render/BannerSelector.h"

#include "engine/core/Object.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"

namespace engine {

void BannerSelector::SetSide(int side) {
  Side = side;
  Show(side);
}

void BannerSelector::Start() {
  if (Side >= 0) Show(Side);
}

void BannerSelector::LateUpdate(float /*dt*/) {
  if (Side >= 0) return;
  auto* renderer = GetObject().GetComponent<MeshRenderer>();
  if (!renderer || !renderer->HasPropertyBlock() || renderer->BlockVersion() == seenBlock) return;
  seenBlock = renderer->BlockVersion();
  Show(NearestSide(renderer->PropertyBlock().GetColor("_Color")));
}

void BannerSelector::Show(int side) {
  if (side == shown) return;
  auto* renderer = GetObject().GetComponent<MeshRenderer>();
  // Without a renderer, shown stays as it was, so a later call for the same side still takes
  // effect.
  if (!renderer) return;
  shown = side;
  renderer->mesh = MeshLibrary::Instance().Get(MeshLibrary::BannerName(side));
}

int BannerSelector::NearestSide(const glm::vec4& color) {
  int best = 0;
  float bestDistance = 1e9f;
  for (int side = 0; side < Palette::SideCount; ++side) {
    for (const glm::vec4& reference : {Palette::SideMain(side), Palette::SideDark(side)}) {
      const glm::vec3 d = glm::vec3(color) - glm::vec3(reference);
      const float distance = glm::dot(d, d);
      // Squared distance is enough for comparing. On a tie the lower side wins, and alpha plays no
      // part.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = side;
      }
    }
  }
  return best;
}

}  // namespace engine
