/*
 * Keeps the colours of a model's parts and writes them into the renderers' property blocks,
 * leaving the materials themselves untouched. Setting a part stores its colours first, then paints
 * from the stored values.
 */
#include "src/battle/Floor.h"

#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

namespace siege {

void Floor::Awake() {
  // Parts that already exist are kept, and a negative count gives none.
  if (ColorChangePart.empty()) ColorChangePart.resize(ColorParts > 0 ? ColorParts : 0);
}

void Floor::SetPartColor(size_t index, const glm::vec4& color, const glm::vec4& darkColor) {
  if (index >= ColorChangePart.size()) return;
  ColorChangePart[index] = FloorColorPart{color, darkColor};
  Paint(index);
}

void Floor::SetPartColor(size_t index, const glm::vec4& color) {
  if (index >= ColorChangePart.size()) return;
  SetPartColor(index, color, ColorChangePart[index].DarkColor);
}

void Floor::Paint(size_t index) {
  std::vector<engine::MeshRenderer*> renderers;
  GetObject().GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
  if (index >= renderers.size()) return;
  // With 2 parts and 4 renderers, part 0 paints renderer 0 and part 1 paints renderers 1 to 3.
  const bool last = index + 1 == ColorChangePart.size();
  const size_t end = last ? renderers.size() : index + 1;
  engine::MaterialPropertyBlock block;
  for (size_t i = index; i < end; ++i) {
    // Read first so that other properties already in the block survive.
    renderers[i]->GetPropertyBlock(block);
    block.SetColor("_Color", ColorChangePart[index].Color);
    block.SetColor("_DarkColor", ColorChangePart[index].DarkColor);
    renderers[i]->SetPropertyBlock(block);
  }
}

}  // namespace siege
