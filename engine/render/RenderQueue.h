// RenderQueue: one frame's draws as the renderers hand them in. Meshes are
// gathered per (mesh, material) into instance lists, so a thousand soldiers
// wearing one mesh and material cost one draw; camera-facing geometry (lines,
// sprites, trails, particles) goes into one vertex stream, sorted by layer and
// order and merged wherever texture and blending agree.
#pragma once

#include "engine/render/RenderDevice.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Texture;

class RenderQueue {
public:
  // The returned slot stays valid until the next AddInstance call.
  InstanceData& AddInstance(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                            int sortingLayer, int sortingOrder);

  // Starts a run of stream triangles; append its vertices with Vertex() afterwards.
  void BeginStream(const std::shared_ptr<Texture>& texture, int blendMode, int sortingLayer, int sortingOrder);
  void Vertex(const StreamVertex& vertex) { stream.push_back(vertex); }
  // Two triangles a-b-c and a-c-d.
  void Quad(const StreamVertex& a, const StreamVertex& b, const StreamVertex& c, const StreamVertex& d);

  void Clear();
  // Draw calls the queue will issue: one per instance batch and per merged stream run.
  int PlannedDrawCalls();
  size_t InstanceCount() const;
  void Submit(RenderDevice& device);

private:
  // Shared ownership: objects destroyed at the end of the frame may hold the last reference
  // while the platform draws the queue afterwards.
  struct Batch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    int layer = 0;
    int order = 0;
    std::vector<InstanceData> instances;
  };
  struct StreamRun {
    std::shared_ptr<Texture> texture;
    int blend = 0;
    int layer = 0;
    int order = 0;
    size_t sequence = 0;
    size_t first = 0;
    size_t count = 0;
  };
  struct Key {
    uint64_t mesh;
    uint64_t material;
    bool operator==(const Key& o) const { return mesh == o.mesh && material == o.material; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.mesh * 1000003u ^ k.material); }
  };

  // Transparent batches and stream runs, drawn after the opaque batches in layer, order, arrival order.
  struct Layered {
    int layer;
    int order;
    size_t sequence;
    bool isBatch;
    size_t index;
  };

  void CloseStream();
  void Prepare();

  std::unordered_map<Key, size_t, KeyHash> batchIndex;
  std::vector<Batch> batches;
  size_t usedBatches = 0;
  std::vector<StreamVertex> stream;
  std::vector<StreamVertex> sortedStream;
  std::vector<StreamRun> runs;
  std::vector<StreamRun> merged;
  std::vector<size_t> opaque;
  std::vector<Layered> layered;
  size_t sequence = 0;
  bool prepared = false;
};

}  // namespace engine
