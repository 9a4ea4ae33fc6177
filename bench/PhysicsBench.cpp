// Physics and engine-loop benchmarks: ray casts against a field of boxes,
// trigger contacts of many moving soldier capsules (reported per capsule so
// linear growth shows), and the world's frame overhead per active component.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int SoldierLayer = 8;
// Ground area per soldier: a crowded battle keeps a few neighbours within reach of each.
constexpr float AreaPerSoldier = 1.0f;
constexpr float SoldierSpeed = 1.5f;

void FreshWorld() {
  engine::Log::SetConsole(false);
  engine::World::Reset();
  engine::Time::Reset();
}

class ContactCounter : public engine::Component {
public:
  void OnTriggerEnter(engine::Collider& /*other*/) override { ++Count; }
  int Count = 0;
};

// Walks straight ahead and wraps around the edges of a square field, so density stays even.
class Walker : public engine::Component {
public:
  Walker(glm::vec3 direction, float fieldHalf) : heading(direction), half(fieldHalf) {}
  void Update(float dt) override { Step(dt); }
  void Step(float dt) {
    engine::Transform& t = GetTransform();
    glm::vec3 p = t.LocalPosition() + heading * (SoldierSpeed * dt);
    if (p.x > half) p.x -= 2 * half;
    if (p.x < -half) p.x += 2 * half;
    if (p.z > half) p.z -= 2 * half;
    if (p.z < -half) p.z += 2 * half;
    t.SetLocalPosition(p);
  }

private:
  glm::vec3 heading;
  float half;
};

// Soldiers as the game makes them: a trigger capsule (centre (0, 0.5, 0.5), radius 0.2,
// height 1) on layer 8, which meets layer 8 only.
std::vector<Walker*> SpawnSoldiers(int count) {
  engine::Physics::SetLayerCollisionMask(SoldierLayer, 1u << SoldierLayer);
  std::mt19937 random(1234);
  const float half = std::sqrt(count * AreaPerSoldier) * 0.5f;
  std::uniform_real_distribution<float> coordinate(-half, half);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  std::vector<Walker*> walkers;
  walkers.reserve(count);
  for (int i = 0; i < count; ++i) {
    engine::Object* soldier = engine::World::Create("Role");
    soldier->SetLayer(SoldierLayer);
    float yaw = angle(random);
    soldier->GetTransform().SetLocalPosition(glm::vec3(coordinate(random), 0, coordinate(random)));
    soldier->GetTransform().SetLocalRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    auto* capsule = soldier->AddComponent<engine::CapsuleCollider>();
    capsule->center = glm::vec3(0, 0.5f, 0.5f);
    capsule->radius = 0.2f;
    capsule->height = 1.0f;
    capsule->isTrigger = true;
    soldier->AddComponent<ContactCounter>();
    walkers.push_back(soldier->AddComponent<Walker>(glm::vec3(std::sin(yaw), 0, std::cos(yaw)), half));
  }
  return walkers;
}

void PerItem(benchmark::State& state, int64_t items, const char* counter) {
  state.SetItemsProcessed(state.iterations() * items);
  state.counters[counter] = benchmark::Counter(
      static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Raycast(benchmark::State& state) {
  FreshWorld();
  const int boxes = static_cast<int>(state.range(0));
  std::mt19937 random(99);
  std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
  std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
  for (int i = 0; i < boxes; ++i) {
    engine::Object* tower = engine::World::Create("Tower");
    tower->SetLayer(9);
    tower->GetTransform().SetLocalPosition(glm::vec3(coordinate(random), 0, coordinate(random)));
    tower->GetTransform().SetLocalEulerAngles(glm::vec3(0, yaw(random), 0));
    auto* box = tower->AddComponent<engine::BoxCollider>();
    box->size = glm::vec3(2, 3, 2);
    box->center = glm::vec3(0, 1.5f, 0);
  }
  // Camera rays from above and behind the field through random ground points.
  std::vector<glm::vec3> targets(256);
  for (auto& t : targets) t = glm::vec3(coordinate(random), 0, coordinate(random));
  const glm::vec3 eye(0, 60, -60);
  size_t next = 0;
  int hits = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    const glm::vec3& target = targets[next++ & 255];
    hits += engine::Physics::Raycast(eye, target - eye, 200.0f, 1u << 9, hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_ratio"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
  state.SetItemsProcessed(state.iterations());
  FreshWorld();
}
BENCHMARK(BM_Raycast)->Arg(1000);

// Moving every capsule, then one contact pass (bounds refresh, grid, narrowphase, reports).
void BM_TriggerContacts(benchmark::State& state) {
  FreshWorld();
  const int count = static_cast<int>(state.range(0));
  std::vector<Walker*> walkers = SpawnSoldiers(count);
  engine::PhysicsSystem& physics = engine::PhysicsSystem::Get();
  physics.UpdateContacts();
  for (auto _ : state) {
    for (Walker* walker : walkers) walker->Step(engine::Time::DefaultFixedDeltaTime);
    physics.UpdateContacts();
  }
  state.counters["contacts"] = static_cast<double>(physics.ContactCount());
  PerItem(state, count, "per_capsule");
  FreshWorld();
}
BENCHMARK(BM_TriggerContacts)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A whole frame of walking soldiers: Update moves them, the fixed step reports contacts.
void BM_SoldierFrame(benchmark::State& state) {
  FreshWorld();
  const int count = static_cast<int>(state.range(0));
  SpawnSoldiers(count);
  engine::World& world = engine::World::Current();
  world.Frame(engine::Time::DefaultFixedDeltaTime, false);
  for (auto _ : state) world.Frame(engine::Time::DefaultFixedDeltaTime, false);
  PerItem(state, count, "per_soldier");
  FreshWorld();
}
BENCHMARK(BM_SoldierFrame)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

class Ticker : public engine::Component {
public:
  void Update(float dt) override { elapsed += dt; }
  float elapsed = 0.0f;
};

// What the loop itself costs for each enabled component on an active object.
void BM_FrameOverheadPerComponent(benchmark::State& state) {
  FreshWorld();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::World::Create("Ticker")->AddComponent<Ticker>();
  engine::World& world = engine::World::Current();
  world.Frame(1.0f / 60.0f, false);
  for (auto _ : state) world.Frame(1.0f / 60.0f, false);
  PerItem(state, count, "per_component");
  FreshWorld();
}
BENCHMARK(BM_FrameOverheadPerComponent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
