// World: the scene. It owns every Object, runs the frame in a fixed order and
// hosts the routine scheduler and the engine systems (physics, tweens, UI,
// rendering). There is one current world; tests replace it through Reset().
//
// One frame: fixed steps (FixedUpdate, NextFixedStep routines, physics
// contacts) -> Update -> frame routines -> LateUpdate -> systems' late work
// (tweens, UI) -> render -> end-of-frame routines -> deferred destroys.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Engine-side work that runs at fixed points of the frame.
class WorldSystem {
public:
  virtual ~WorldSystem() = default;
  virtual void AfterFixedStep(float /*dt*/) {}
  // Around the components' Update pass: work kept outside the components (batched
  // soldiers) runs after it, in the place the components would have taken.
  virtual void BeforeUpdate() {}
  virtual void AfterUpdate(float /*dt*/) {}
  virtual void LateFrame(float /*dt*/, float /*unscaledDt*/) {}
  // Before any system draws: the last chance to bring drawn state up to date.
  virtual void BeforeRender() {}
  virtual void Render() {}
};

// The answer of an asynchronous scene load: done on the frame after it starts.
struct SceneLoadOperation {
  std::string SceneName;
  bool isDone = false;
  std::function<void(SceneLoadOperation&)> completed;
};

class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  // Destroys the current world (and everything in it) and makes a fresh one. A test facility.
  static void Reset();

  static Object* Create(const std::string& name);
  // Deep copy: children and every component that supports Clone.
  static Object* Instantiate(const Object& original, Transform* parent = nullptr);
  static void Destroy(Object* object);
  static void DestroyImmediate(Object* object);
  static void SetDontDestroyOnLoad(Object* object);
  static Object* Find(const std::string& name);

  Object* FindById(uint64_t id) const;
  size_t ObjectCount() const { return objects.size(); }

  RoutineId StartRoutine(Object& host, Routine routine) { return routines.Start(host, std::move(routine)); }
  void StopRoutine(RoutineId id) { routines.Stop(id); }
  RoutineScheduler& Routines() { return routines; }

  template <typename T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems.push_back(std::move(system));
    return raw;
  }
  template <typename T>
  T* GetSystem() const {
    for (const auto& s : systems) {
      if (auto* typed = dynamic_cast<T*>(s.get())) return typed;
    }
    return nullptr;
  }

  // Advances one frame by realDt seconds of wall time. render=false skips the draw phase.
  void Frame(float realDt, bool render);
  // Lets every system bring what drawing reads up to date; Frame does it before rendering, and a
  // frame drawn outside Frame (a screenshot) must call it first.
  void PrepareRender();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& sceneName);

  // Game time gathered towards the next fixed step; a replay restores it where its battle began.
  float FixedAccumulator() const { return fixedAccumulator; }
  void SetFixedAccumulator(float value) { fixedAccumulator = value; }

  // Registration of enabled components on active objects for the per-frame calls.
  void RegisterLive(Component& component);
  void UnregisterLive(Component& component);

private:
  friend class Object;
  Object* NewObject(const std::string& name);
  Object* CloneTree(const Object& original, Transform* parent);
  void DestroyNow(Object* object);
  void CompactLive();
  void AddToPhase(Component& component, int phase);
  void RemoveFromPhase(Component& component, int phase);
  void CompactPhase(int phase);
  void FinishSceneLoads();

  std::unordered_map<uint64_t, std::unique_ptr<Object>> objects;
  std::vector<Object*> pendingDestroy;
  std::vector<Component*> live;
  bool liveHasHoles = false;
  // Per hook, the live components that use it; a component leaves a list once
  // its base (empty) hook has run.
  std::vector<Component*> phases[Component::PhaseCount];
  bool phaseHoles[Component::PhaseCount] = {false, false, false};
  RoutineScheduler routines;
  std::vector<std::unique_ptr<WorldSystem>> systems;
  std::vector<std::shared_ptr<SceneLoadOperation>> sceneLoads;
  // Process-wide, so that a reference kept across a world reset never finds a new object.
  static inline uint64_t nextId = 1;
  float fixedAccumulator = 0.0f;
  bool tearingDown = false;
};

}  // namespace engine
