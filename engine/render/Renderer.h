// Renderer: the base of every drawn component. It holds the shared materials,
// the per-renderer property block and the sorting layer and order, and lists
// itself with the world's render system while it is active and enabled. Each
// kind adds its draws to the frame's RenderQueue in Collect.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class RenderQueue;
class RenderSystem;

class Renderer : public Component {
public:
  Renderer() = default;
  Renderer(const Renderer& other);
  ~Renderer() override;

  std::vector<std::shared_ptr<Material>> sharedMaterials;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  std::shared_ptr<Material> SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> value);
  // This renderer's own copy of its first material, made on first use (changes touch only this renderer).
  std::shared_ptr<Material> OwnMaterial();

  void SetPropertyBlock(const MaterialPropertyBlock& block);
  // Copies the renderer's block into `block`; an empty block when none was set.
  void GetPropertyBlock(MaterialPropertyBlock& block) const;
  bool HasPropertyBlock() const { return hasBlock; }
  const MaterialPropertyBlock& PropertyBlock() const { return block; }
  uint64_t BlockVersion() const { return blockVersion; }

  // 0 "Default", 1 "Line", 2 "Effect"; unknown names sort with "Default".
  int SortingLayerId() const;
  static int SortingLayerId(const std::string& name);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  virtual void Collect(RenderQueue& queue, const Camera& camera) = 0;

private:
  friend class RenderSystem;
  void Unlist();
  MaterialPropertyBlock block;
  bool hasBlock = false;
  bool ownsMaterial = false;
  uint64_t blockVersion = 0;
  size_t listIndex = static_cast<size_t>(-1);
  RenderSystem* system = nullptr;
};

}  // namespace engine
