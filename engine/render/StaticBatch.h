// StaticBatch: draws a still group of mesh renderers (the battle's ground
// tiles) as one mesh per material, so a board of twenty tile shapes costs one
// draw. The merged mesh bakes each renderer's placement and colours; the
// group's own renderers are switched off until Clear hands their draws back.
#pragma once

#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;
class MeshRenderer;

class StaticBatch {
public:
  // Merges every enabled mesh renderer under `root` (its active part) into renderers on a new child
  // of `root`, replacing an earlier merge. Nothing under `root` may move or change colour until Clear.
  void Build(Object& root);
  // Switches the merged renderers back on and drops the merged meshes.
  void Clear();
  // The merged meshes, one per material (empty before Build and after Clear).
  std::vector<std::shared_ptr<Mesh>> Meshes() const;

private:
  struct Source {
    ObjectRef object;
    MeshRenderer* renderer = nullptr;
  };
  std::vector<Source> sources;
  ObjectRef holder;
};

}  // namespace engine
