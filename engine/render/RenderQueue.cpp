/*
 * Gathers a frame's drawing work and replays it in as few draw calls as it can. Instances are
 * grouped into batches by mesh and material, while streamed quads are gathered into runs that each
 * share a texture and blend mode. Prepare sorts and merges all this once, and adding an instance
 * or starting a stream makes it run again. Submit then draws the opaque batches first and the
 * layered items after them.
 */
#include "engine/render/RenderQueue.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

InstanceData& RenderQueue::AddInstance(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                                       int sortingLayer, int sortingOrder) {
  prepared = false;
  const Key key{mesh->Id(), material->Id()};
  auto it = batchIndex.find(key);
  size_t index;
  // A slot left over from an earlier frame is reused before the vector grows, which keeps its
  // instance storage. Layer and order come from the first instance; later ones with the same mesh
  // and material join whatever they ask for.
  if (it == batchIndex.end()) {
    index = usedBatches++;
    if (index == batches.size()) batches.emplace_back();
    Batch& batch = batches[index];
    batch.mesh = mesh;
    batch.material = material;
    batch.layer = sortingLayer;
    batch.order = sortingOrder;
    batch.instances.clear();
    batchIndex.emplace(key, index);
  } else {
    index = it->second;
  }
  Batch& batch = batches[index];
  // The caller fills in the returned instance at once, as the next AddInstance may move it.
  return batch.instances.emplace_back();
}

void RenderQueue::BeginStream(const std::shared_ptr<Texture>& texture, int blendMode, int sortingLayer,
                              int sortingOrder) {
  prepared = false;
  CloseStream();
  StreamRun run;
  run.texture = texture;
  run.blend = blendMode;
  run.layer = sortingLayer;
  run.order = sortingOrder;
  run.sequence = sequence++;
  run.first = stream.size();
  runs.push_back(std::move(run));
}

void RenderQueue::Quad(const StreamVertex& a, const StreamVertex& b, const StreamVertex& c, const StreamVertex& d) {
  // Two triangles, a b c and a c d, so the corners must be given in order around the quad.
  stream.push_back(a);
  stream.push_back(b);
  stream.push_back(c);
  stream.push_back(a);
  stream.push_back(c);
  stream.push_back(d);
}

void RenderQueue::CloseStream() {
  // A run's length is known when the next one starts or at Prepare: begun at vertex 12 with the
  // stream now at 30, it holds 18.
  if (!runs.empty()) runs.back().count = stream.size() - runs.back().first;
}

void RenderQueue::Clear() {
  // Releases the meshes and materials so the queue does not keep them alive between frames.
  for (size_t i = 0; i < usedBatches; ++i) {
    batches[i].instances.clear();
    batches[i].mesh.reset();
    batches[i].material.reset();
  }
  usedBatches = 0;
  batchIndex.clear();
  stream.clear();
  runs.clear();
  merged.clear();
  opaque.clear();
  layered.clear();
  sequence = 0;
  prepared = false;
}

void RenderQueue::Prepare() {
  if (prepared) return;
  prepared = true;
  CloseStream();
  opaque.clear();
  layered.clear();
  merged.clear();
  for (size_t i = 0; i < usedBatches; ++i) {
    if (batches[i].instances.empty()) continue;
    if (batches[i].material->Transparent()) {
      // Sequence 0 puts a transparent batch before stream runs of equal layer and order, as those
      // are numbered from 1.
      layered.push_back({batches[i].layer, batches[i].order, 0, true, i});
    } else {
      opaque.push_back(i);
    }
  }
  std::vector<StreamRun> ordered;
  ordered.reserve(runs.size());
  for (const StreamRun& run : runs) {
    if (run.count > 0) ordered.push_back(run);
  }
  // The stable sort keeps runs of equal layer and order in the sequence they were added.
  std::stable_sort(ordered.begin(), ordered.end(), [](const StreamRun& a, const StreamRun& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.order < b.order;
  });
  // Neighbouring runs that agree on texture and blending become one draw.
  sortedStream.clear();
  sortedStream.reserve(stream.size());
  for (const StreamRun& run : ordered) {
    const bool joins = !merged.empty() && merged.back().texture == run.texture && merged.back().blend == run.blend &&
                       merged.back().layer == run.layer;
    if (!joins) {
      StreamRun head = run;
      // From here `first` counts in sortedStream, no longer in stream. The merged draw keeps the
      // order value of its first run.
      head.first = sortedStream.size();
      head.count = 0;
      merged.push_back(std::move(head));
    }
    sortedStream.insert(sortedStream.end(), stream.begin() + static_cast<std::ptrdiff_t>(run.first),
                        stream.begin() + static_cast<std::ptrdiff_t>(run.first + run.count));
    merged.back().count += run.count;
  }
  for (size_t i = 0; i < merged.size(); ++i) {
    layered.push_back({merged[i].layer, merged[i].order, i + 1, false, i});
  }
  std::stable_sort(layered.begin(), layered.end(), [](const Layered& a, const Layered& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
}

int RenderQueue::PlannedDrawCalls() {
  Prepare();
  return static_cast<int>(opaque.size() + layered.size());
}

size_t RenderQueue::InstanceCount() const {
  size_t total = 0;
  for (size_t i = 0; i < usedBatches; ++i) total += batches[i].instances.size();
  return total;
}

void RenderQueue::Submit(RenderDevice& device) {
  Prepare();
  // Opaque batches fill the depth buffer first, so the blended items that follow are hidden where
  // they lie behind them.
  for (size_t index : opaque) {
    const Batch& batch = batches[index];
    device.DrawInstanced(*batch.mesh, *batch.material, batch.instances.data(), batch.instances.size());
  }
  for (const Layered& item : layered) {
    if (item.isBatch) {
      const Batch& batch = batches[item.index];
      device.DrawInstanced(*batch.mesh, *batch.material, batch.instances.data(), batch.instances.size());
    } else {
      const StreamRun& run = merged[item.index];
      device.DrawStream(sortedStream.data() + run.first, run.count, run.texture.get(), run.blend);
    }
  }
}

}  // namespace engine
