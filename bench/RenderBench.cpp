// Render submission at battle scale: 2,000 soldiers of three parts each plus
// towers, through the real queue and, where GL exists, the real device.
#include "engine/core/World.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TowerMeshes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// The function-local static builds the material on the first call and keeps it alive across world
// resets, so every part in every run points at the same one.
std::shared_ptr<engine::Material> SharedMaterial() {
  static auto material = std::make_shared<engine::Material>("Lit", "Bench");
  return material;
}

// Hangs one mesh under `parent`, with `at` as the offset from it. The mesh name serves as both
// object name and library key. Side colours go into a property block, which leaves the shared
// material untouched while parts of different sides still look different.
void Part(engine::Object* parent, const char* mesh, int side, const glm::vec3& at = glm::vec3(0.0f)) {
  engine::Object* part = engine::World::Create(mesh);
  part->GetTransform().SetParent(&parent->GetTransform(), false);
  part->GetTransform().SetLocalPosition(at);
  auto* renderer = part->AddComponent<engine::MeshRenderer>();
  renderer->mesh = engine::MeshLibrary::Instance().Get(mesh);
  renderer->SetSharedMaterial(SharedMaterial());
  engine::MaterialPropertyBlock block;
  block.SetColor("_Color", engine::Palette::SideMain(side));
  block.SetColor("_DarkColor", engine::Palette::SideDark(side));
  block.SetFloat("_vatTime", 0.1f * static_cast<float>(side));
  renderer->SetPropertyBlock(block);
}

// Starts from an empty world and returns a camera that lives in it, so callers must be done with
// the pointer before their closing reset. The scene holds 12 towers and the soldiers at three
// parts each: 2,000 soldiers make 6,036 renderers.
engine::Camera* BuildBattle(int soldiers) {
  engine::World::Reset();
  engine::Object* eye = engine::World::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->GetTransform().SetPosition({0.0f, 14.0f, -9.0f});
  eye->GetTransform().LookAt({0.0f, 0.0f, 3.0f});
  auto* camera = eye->AddComponent<engine::Camera>();
  for (int t = 0; t < 12; ++t) {
    engine::Object* tower = engine::World::Create("Tower");
    // Three columns by four rows, 3 apart: t = 7 is column 1, row 2, so x = 0 and z = 6.
    tower->GetTransform().SetPosition({static_cast<float>(t % 3) * 3.0f - 3.0f, 0, static_cast<float>(t / 3) * 3.0f});
    Part(tower, "Infantry_Bottom", t % 7);
    Part(tower, "Infantry_Floor", t % 7, {0, engine::TowerMeshes::BottomHeight, 0});
    Part(tower, "Infantry_Top", t % 7, {0, engine::TowerMeshes::BottomHeight + engine::TowerMeshes::FloorHeight, 0});
  }
  for (int i = 0; i < soldiers; ++i) {
    engine::Object* soldier = engine::World::Create("RoleParent");
    // Rows of 60, spaced 0.12: i = 125 is column 5, row 2, so x = -2.9 and z = -0.76. More
    // soldiers only add rows along z.
    soldier->GetTransform().SetPosition(
        {static_cast<float>(i % 60) * 0.12f - 3.5f, 0.0f, static_cast<float>(i / 60) * 0.12f - 1.0f});
    // Gives sides 1 to 6, the same for all three parts of a soldier; side 0 appears only on
    // towers.
    Part(soldier, "Clothes_Infantry", 1 + i % 6);
    Part(soldier, "Sword_Iron", 1 + i % 6);
    Part(soldier, "Shield_Wood", 1 + i % 6);
  }
  return camera;
}

// CPU only: walking the renderers and filling the instance lists, moving every soldier each frame.
void BM_RenderBuild(benchmark::State& state) {
  const int soldiers = static_cast<int>(state.range(0));
  engine::Camera* camera = BuildBattle(soldiers);
  auto& system = engine::RenderSystem::Of(engine::World::Current());
  for (auto _ : state) {
    system.Build(*camera);
    benchmark::DoNotOptimize(system.InstanceCount());
  }
  state.counters["draw_calls"] = system.PlannedDrawCalls();
  state.counters["instances"] = static_cast<double>(system.InstanceCount());
  engine::World::Reset();
}
BENCHMARK(BM_RenderBuild)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Build plus the GL submission on an offscreen context (software GL: the GPU side is not what is measured).
void BM_RenderSubmitGL(benchmark::State& state) {
  // Must run before the platform is created; a driver already chosen in the environment is kept.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<engine::SdlPlatform> platform;
  try {
    engine::SdlPlatformOptions options;
    options.Hidden = true;
    // With vertical sync on, the timing would include waiting for the display.
    options.VSync = false;
    platform = std::make_unique<engine::SdlPlatform>(options);
  } catch (const std::runtime_error& error) {
    state.SkipWithError(error.what());
    return;
  }
  engine::Camera* camera = BuildBattle(static_cast<int>(state.range(0)));
  auto& system = engine::RenderSystem::Of(engine::World::Current());
  const auto viewport = platform->Viewport();
  for (auto _ : state) {
    system.Build(*camera);
    system.Draw(viewport.X, viewport.Y, viewport.Width, viewport.Height);
  }
  state.counters["draw_calls"] = system.LastDrawCalls();
  // The world goes first, while the platform its scene was drawn on still exists.
  engine::World::Reset();
  platform.reset();
}
BENCHMARK(BM_RenderSubmitGL)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
