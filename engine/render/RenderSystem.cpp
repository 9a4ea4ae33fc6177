/*
 * Connects renderers, camera and device for one world. Renderers join and leave an unordered list;
 * Build() snapshots the camera's view and has the listed renderers fill the queue, and Draw()
 * later issues that queue with the snapshot, so a camera moved in between has no effect on the
 * picture. Build() therefore has to run before the Draw() that should show it.
 */
#include "engine/render/RenderSystem.h"

#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

namespace engine {

RenderSystem& RenderSystem::Of(World& world) {
  if (RenderSystem* existing = world.GetSystem<RenderSystem>()) return *existing;
  return *world.AddSystem(std::make_unique<RenderSystem>());
}

void RenderSystem::Add(Renderer* renderer) {
  if (renderer->listIndex != static_cast<size_t>(-1)) return;
  renderer->listIndex = renderers.size();
  renderer->system = this;
  renderers.push_back(renderer);
}

// Constant-time removal: the last renderer takes the freed slot, so list order is not kept.
// Removing slot 1 of 4 moves slot 3 into 1.
void RenderSystem::Remove(Renderer* renderer) {
  const size_t index = renderer->listIndex;
  if (index == static_cast<size_t>(-1) || index >= renderers.size() || renderers[index] != renderer) return;
  renderers[index] = renderers.back();
  renderers[index]->listIndex = index;
  renderers.pop_back();
  // Must come after the slot update above, which rewrites this same index when the renderer is
  // itself last.
  renderer->listIndex = static_cast<size_t>(-1);
}

void RenderSystem::Render() {
  Camera* camera = Camera::Main();
  if (!camera) {
    queue.Clear();
    hasCamera = false;
    return;
  }
  Build(*camera);
}

void RenderSystem::Build(const Camera& camera) {
  queue.Clear();
  hasCamera = true;
  viewProjection = camera.ViewProjection();
  viewDirection = camera.GetTransform().Forward();
  viewOrigin = camera.GetTransform().Position();
  background = camera.backgroundColor;
  // Indexing by position: a renderer never joins or leaves the list while collecting.
  for (size_t i = 0; i < renderers.size(); ++i) renderers[i]->Collect(queue, camera);
}

void RenderSystem::Draw(int viewportX, int viewportY, int width, int height) {
  RenderDevice& device = RenderDevice::Get();
  FrameSetup setup = lighting;
  setup.viewProjection = viewProjection;
  setup.viewDirection = viewDirection;
  setup.viewOrigin = viewOrigin;
  setup.clearColor = background;
  setup.clear = hasCamera;
  // Normalizing divides by the length, so lighting must never hold a zero direction. Only the copy
  // changes.
  setup.lightDirection = glm::normalize(setup.lightDirection);
  if (!device.BeginFrame(viewportX, viewportY, width, height, setup)) return;
  if (hasCamera) queue.Submit(device);
  device.EndFrame();
  lastDrawCalls = device.DrawCalls();
}

void RenderSystem::AttachWindow(SdlPlatform& platform, std::function<void(int, int, int, int)> overlay) {
  platform.SetRenderCallback([overlay = std::move(overlay)](int x, int y, int w, int h) {
    Of(World::Current()).Draw(x, y, w, h);
    if (overlay) overlay(x, y, w, h);
  });
  windowAttached = true;
}

void RenderSystem::DetachWindow() { windowAttached = false; }

}  // namespace engine
