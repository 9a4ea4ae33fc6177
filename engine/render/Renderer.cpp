/*
 * Keeps a renderer's place in its world's draw list in step with its life, and manages which
 * material and property block it draws with. Enabling lists it; disabling, destroying and
 * destruction all go through Unlist(), where the index sentinel makes repeated calls return early.
 * Materials are shared until OwnMaterial() swaps the first one for a private copy.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

constexpr int DefaultLayer = 0;
constexpr int LineLayer = 1;
constexpr int EffectLayer = 2;

}  // namespace

// The list index and system are deliberately not copied: the copy starts unlisted and joins
// through its own OnEnable().
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sharedMaterials(other.sharedMaterials),
      sortingLayerName(other.sortingLayerName),
      sortingOrder(other.sortingOrder),
      block(other.block),
      hasBlock(other.hasBlock),
      blockVersion(other.blockVersion + 1) {
  // A copy made from a renderer with its own material gets its own copy too.
  if (other.ownsMaterial && !sharedMaterials.empty() && sharedMaterials[0]) {
    sharedMaterials[0] = std::make_shared<Material>(*sharedMaterials[0]);
    ownsMaterial = true;
  }
}

Renderer::~Renderer() { Unlist(); }

std::shared_ptr<Material> Renderer::SharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

// Assigning from outside ends private ownership, so the next OwnMaterial() call copies again.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> value) {
  if (sharedMaterials.empty()) {
    sharedMaterials.push_back(std::move(value));
  } else {
    sharedMaterials[0] = std::move(value);
  }
  ownsMaterial = false;
}

std::shared_ptr<Material> Renderer::OwnMaterial() {
  if (!ownsMaterial) {
    auto copy = SharedMaterial() ? std::make_shared<Material>(*SharedMaterial()) : std::make_shared<Material>();
    SetSharedMaterial(std::move(copy));
    // Set after SetSharedMaterial(), which clears the flag; the other way round, each call would
    // make a new copy.
    ownsMaterial = true;
  }
  return sharedMaterials.front();
}

// An empty block counts as none, but the version still rises, so a reader comparing versions
// notices the removal too.
void Renderer::SetPropertyBlock(const MaterialPropertyBlock& value) {
  block = value;
  hasBlock = !value.IsEmpty();
  ++blockVersion;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
  if (hasBlock) {
    out = block;
  } else {
    out.Clear();
  }
}

int Renderer::SortingLayerId() const { return SortingLayerId(sortingLayerName); }

int Renderer::SortingLayerId(const std::string& layerName) {
  if (layerName == "Line") return LineLayer;
  if (layerName == "Effect") return EffectLayer;
  return DefaultLayer;
}

void Renderer::OnEnable() { RenderSystem::Of(GetObject().GetWorld()).Add(this); }

void Renderer::OnDisable() { Unlist(); }

void Renderer::OnDestroy() { Unlist(); }

void Renderer::Unlist() {
  if (listIndex == static_cast<size_t>(-1)) return;
  // The system outlives every object of its world, so the pointer taken in Add is still good.
  if (system) system->Remove(this);
  listIndex = static_cast<size_t>(-1);
}

}  // namespace engine
