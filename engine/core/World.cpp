/*
 * Owns the objects by id and drives their components through each frame. Enabled components sit in
 * the live list and in one list per phase, each storing its own index there for quick removal.
 * Removal leaves a null slot, so a pass in progress can go on by index, and CompactLive closes the
 * gaps after the passes. Destroy only marks a subtree and queues its root; DestroyNow does the
 * real removal, at the end of Frame for queued objects.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

// Components and their objects lie all over the heap; with tens of thousands of them the
// update pass waits on memory unless it asks for the ones ahead while calling this one.
constexpr size_t ComponentPrefetchDistance = 16;
constexpr size_t ObjectPrefetchDistance = 8;

// Two stages: the component 16 places ahead is fetched now, so that 8 calls later it can be read
// cheaply to find its object, which is fetched in turn. Slots may be null after a removal, and
// nothing is fetched past n.
void PrefetchAhead(const std::vector<Component*>& list, size_t i, size_t n) {
  if (i + ComponentPrefetchDistance < n) {
    if (const Component* ahead = list[i + ComponentPrefetchDistance]) __builtin_prefetch(ahead);
  }
  if (i + ObjectPrefetchDistance < n) {
    if (const Component* ahead = list[i + ObjectPrefetchDistance]) {
      // The object's flags and its transform's position and version span its first two lines.
      const char* object = reinterpret_cast<const char*>(&ahead->GetObject());
      __builtin_prefetch(object);
      __builtin_prefetch(object + 64);
    }
  }
}

std::unique_ptr<World>& CurrentSlot() {
  static std::unique_ptr<World> world;
  return world;
}

}  // namespace

World::World() = default;

World::~World() {
  // Tells DestroyNow to leave the scheduler alone, since the routines are all cleared here first.
  tearingDown = true;
  routines.Clear();
  // Destroy roots; children go with them.
  std::vector<Object*> roots;
  for (auto& [id, object] : objects) {
    if (object->GetTransform().Parent() == nullptr) roots.push_back(object.get());
  }
  // The map has no useful order, so sorting by id makes teardown repeatable, newest root first.
  std::sort(roots.begin(), roots.end(), [](Object* a, Object* b) { return a->Id() > b->Id(); });
  for (Object* root : roots) DestroyNow(root);
  objects.clear();
  // Systems go last, after the components' OnDisable and OnDestroy calls.
  systems.clear();
}

World& World::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<World>();
  return *slot;
}

void World::PrepareRender() {
  for (auto& system : systems) system->BeforeRender();
}

void World::Reset() {
  auto& slot = CurrentSlot();
  slot.reset();
  slot = std::make_unique<World>();
}

Object* World::NewObject(const std::string& name) {
  uint64_t id = nextId++;
  auto object = std::make_unique<Object>(*this, name, id);
  Object* raw = object.get();
  // The map holds owning pointers, so the raw pointer handed out stays valid when the map
  // rehashes, until the object is erased.
  objects.emplace(id, std::move(object));
  return raw;
}

Object* World::Create(const std::string& name) { return Current().NewObject(name); }

Object* World::Instantiate(const Object& original, Transform* parent) { return Current().CloneTree(original, parent); }

Object* World::CloneTree(const Object& original, Transform* parent) {
  Object* copy = NewObject(original.name);
  copy->tag = original.tag;
  copy->layer = original.layer;
  // Build the whole tree inactive, then activate it once, so that Awake sees every child.
  copy->activeSelf = false;
  copy->activeInHierarchy = false;
  copy->transform.localPosition = original.transform.localPosition;
  copy->transform.localRotation = original.transform.localRotation;
  copy->transform.localScale = original.transform.localScale;
  // Passing false keeps the copied local values: a child at local (1, 0, 0) stays there under its
  // new parent instead of keeping a world pose.
  if (parent) copy->transform.SetParent(parent, false);
  for (const auto& component : original.components) {
    // A component whose Clone returns null is left out of the copy. The enabled flag is copied
    // before Attach, so that Attach finds the right value.
    if (auto clone = component->Clone()) {
      clone->enabled = component->enabled;
      copy->Attach(std::move(clone));
    }
  }
  for (Transform* child : original.transform.Children()) {
    Object* childCopy = CloneTree(child->GetObject(), &copy->transform);
    childCopy->SetActive(child->GetObject().ActiveSelf());
  }
  copy->SetActive(original.activeSelf);
  return copy;
}

// The whole subtree is marked at once, so Find skips it from now on, but only the top object is
// queued because DestroyNow takes the children along. A second call on a marked object does
// nothing.
void World::Destroy(Object* object) {
  if (!object || object->destroyed) return;
  World& world = object->GetWorld();
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroyed = true;
    for (Transform* child : o->transform.Children()) stack.push_back(&child->GetObject());
  }
  world.pendingDestroy.push_back(object);
}

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  object->GetWorld().DestroyNow(object);
}

// Takes children before their parent, last child first: a root with children B and C goes C, B,
// root. OnDisable runs for all of an object's live components before the first OnDestroy. The
// object is freed by the final erase, so its pointer must not be used after this returns.
void World::DestroyNow(Object* object) {
  if (objects.find(object->id) == objects.end()) return;
  object->destroyed = true;
  // A copy, because each child removes itself from the parent's list as it is destroyed.
  std::vector<Transform*> children = object->transform.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyNow(&(*it)->GetObject());
  for (auto& component : object->components) {
    if (component->live) {
      UnregisterLive(*component);
      component->OnDisable();
    }
  }
  for (auto& component : object->components) {
    // A component that never woke gets no OnDestroy.
    if (component->awoken) component->OnDestroy();
  }
  if (object->hostedRoutines > 0 && !tearingDown) routines.StopAllOn(object->id);
  if (Transform* parent = object->transform.Parent()) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->transform), siblings.end());
    object->transform.parent = nullptr;
  }
  objects.erase(object->id);
}

void World::SetDontDestroyOnLoad(Object* object) {
  if (!object) return;
  Transform* root = &object->GetTransform();
  while (root->Parent()) root = root->Parent();
  // The flag goes on the root because FinishSceneLoads looks only at roots; marking any child
  // therefore keeps its whole tree.
  root->GetObject().keepOnLoad = true;
}

Object* World::Find(const std::string& name) {
  World& world = Current();
  Object* best = nullptr;
  for (auto& [id, object] : world.objects) {
    if (object->name == name && object->activeInHierarchy && !object->destroyed) {
      // Among equal names the lowest id wins, which is the object created first, whatever order
      // the map yields.
      if (!best || object->id < best->id) best = object.get();
    }
  }
  return best;
}

// Unlike Find, this also returns inactive objects and those marked destroyed but not yet removed.
Object* World::FindById(uint64_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : it->second.get();
}

void World::RegisterLive(Component& component) {
  if (component.live) return;
  component.live = true;
  component.liveIndex = live.size();
  live.push_back(&component);
  for (int phase = 0; phase < Component::PhaseCount; ++phase) {
    // Start runs in the update pass, so a component that was never started needs it once.
    bool unused = (component.unusedHooks & (1u << phase)) != 0;
    if (!unused || (phase == Component::UpdatePhase && !component.started)) AddToPhase(component, phase);
  }
}

void World::AddToPhase(Component& component, int phase) {
  // A negative slot means the component is not in this list, which keeps it from being added
  // twice.
  if (component.phaseSlot[phase] >= 0) return;
  component.phaseSlot[phase] = static_cast<int>(phases[phase].size());
  phases[phase].push_back(&component);
}

void World::RemoveFromPhase(Component& component, int phase) {
  int slot = component.phaseSlot[phase];
  if (slot < 0) return;
  // Erasing here would shift later entries and make a running pass skip one.
  phases[phase][static_cast<size_t>(slot)] = nullptr;
  component.phaseSlot[phase] = -1;
  phaseHoles[phase] = true;
}

// Keeps the order of the remaining entries: [A, null, B] becomes [A, B] and B's slot goes from 2
// to 1. Must not run while a pass is walking the list.
void World::CompactPhase(int phase) {
  if (!phaseHoles[phase]) return;
  auto& list = phases[phase];
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (Component* c = list[i]) {
      c->phaseSlot[phase] = static_cast<int>(out);
      list[out++] = c;
    }
  }
  list.resize(out);
  phaseHoles[phase] = false;
}

void World::UnregisterLive(Component& component) {
  if (!component.live) return;
  component.live = false;
  if (component.liveIndex < live.size() && live[component.liveIndex] == &component) {
    live[component.liveIndex] = nullptr;
    liveHasHoles = true;
  }
  for (int phase = 0; phase < Component::PhaseCount; ++phase) RemoveFromPhase(component, phase);
}

void World::CompactLive() {
  // A phase list can have holes when the live list has none, since a component that drops an
  // unused hook stays live.
  if (!liveHasHoles) {
    for (int phase = 0; phase < Component::PhaseCount; ++phase) CompactPhase(phase);
    return;
  }
  size_t out = 0;
  for (size_t i = 0; i < live.size(); ++i) {
    if (live[i]) {
      live[i]->liveIndex = out;
      live[out++] = live[i];
    }
  }
  live.resize(out);
  liveHasHoles = false;
  for (int phase = 0; phase < Component::PhaseCount; ++phase) CompactPhase(phase);
}

void World::Frame(float realDt, bool render) {
  Time::inFrame = true;
  Time::unscaledDeltaTime = realDt;
  // With realDt 0.02 and a time scale of 0.5, game time moves 0.01 while the unscaled clocks move
  // 0.02.
  Time::deltaTime = realDt * Time::timeScale;
  Time::realtimeSinceStartup += realDt;
  Time::unscaledTime += realDt;
  Time::time += Time::deltaTime;

  FinishSceneLoads();

  fixedAccumulator += Time::deltaTime;
  Time::phase = Time::Phase::Fixed;
  int steps = 0;
  const float fixedDt = Time::fixedDeltaTime;
  // With 0.05 gathered and steps of 0.02, two steps run and 0.01 carries over to the next frame.
  while (fixedAccumulator >= fixedDt && steps < Time::MaxFixedStepsPerFrame) {
    fixedAccumulator -= fixedDt;
    ++steps;
    ++Time::fixedStepCount;
    Time::fixedTime += fixedDt;
    auto& fixedList = phases[Component::FixedPhase];
    // The count is fixed before the pass, so components registered during it wait for the next
    // one.
    size_t n = fixedList.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = fixedList[i];
      if (!c) continue;
      c->FixedUpdate(fixedDt);
      // The slot is compared first because the call may have removed or even freed the component;
      // only if it still holds c may c be read.
      if (fixedList[i] == c && (c->unusedHooks & (1u << Component::FixedPhase))) {
        RemoveFromPhase(*c, Component::FixedPhase);
      }
    }
    routines.RunFixedStep(Time::fixedStepCount);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->AfterFixedStep(fixedDt);
    CompactLive();
  }
  // A slow frame drops the steps it could not take rather than spiralling.
  if (steps == Time::MaxFixedStepsPerFrame && fixedAccumulator > fixedDt) fixedAccumulator = 0.0f;

  const float dt = Time::deltaTime;
  Time::phase = Time::Phase::Update;
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->BeforeUpdate();
  auto& updateList = phases[Component::UpdatePhase];
  size_t n = updateList.size();
  for (size_t i = 0; i < n; ++i) {
    PrefetchAhead(updateList, i, n);
    Component* c = updateList[i];
    if (!c) continue;
    if (!c->started) {
      c->started = true;
      c->Start();
      // Start may have disabled or destroyed its own component, and then Update must not follow.
      if (updateList[i] != c) continue;
    }
    c->Update(dt);
    if (updateList[i] == c && (c->unusedHooks & (1u << Component::UpdatePhase))) {
      RemoveFromPhase(*c, Component::UpdatePhase);
    }
  }
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->AfterUpdate(dt);
  CompactLive();

  routines.RunFrame(Time::frameCount, Time::time, Time::realtimeSinceStartup);

  Time::phase = Time::Phase::Late;
  auto& lateList = phases[Component::LatePhase];
  n = lateList.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = lateList[i];
    // A component enabled during the Update pass can already be in this list without having
    // started; it waits until the next frame's Start.
    if (!c || !c->started) continue;
    c->LateUpdate(dt);
    if (lateList[i] == c && (c->unusedHooks & (1u << Component::LatePhase))) {
      RemoveFromPhase(*c, Component::LatePhase);
    }
  }
  CompactLive();

  Time::phase = Time::Phase::Systems;
  // By index: a click handled in the UI's LateFrame may start work that adds a system.
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->LateFrame(dt, realDt);
  if (render) {
    PrepareRender();
    for (auto& system : systems) system->Render();
  }
  Time::phase = Time::Phase::End;
  routines.RunEndOfFrame(Time::frameCount);

  // Destroys requested during the destroys themselves run in the same pass.
  while (!pendingDestroy.empty()) {
    std::vector<Object*> batch;
    // Swapped out because OnDisable and OnDestroy may queue more objects, which would upset a loop
    // over the same vector.
    batch.swap(pendingDestroy);
    for (Object* object : batch) {
      if (objects.count(object->id)) DestroyNow(object);
    }
  }
  ++Time::frameCount;
  Time::inFrame = false;
  Time::phase = Time::Phase::Between;
}

void World::BroadcastApplicationPause(bool paused) {
  // Walks a copy, since a handler may enable components and grow the live list; those newcomers
  // get no call.
  std::vector<Component*> snapshot(live.begin(), live.end());
  for (Component* c : snapshot) {
    if (c && c->live) c->OnApplicationPause(paused);
  }
}

void World::BroadcastApplicationQuit() {
  std::vector<Component*> snapshot(live.begin(), live.end());
  for (Component* c : snapshot) {
    if (c && c->live) c->OnApplicationQuit();
  }
}

// Only queues the request. The next Frame call completes it, so the caller has until then to set
// the completed callback.
std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& sceneName) {
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->SceneName = sceneName;
  sceneLoads.push_back(operation);
  return operation;
}

void World::FinishSceneLoads() {
  if (sceneLoads.empty()) return;
  std::vector<std::shared_ptr<SceneLoadOperation>> done;
  // Requests made by the callbacks below go into the emptied list and wait for the next frame.
  done.swap(sceneLoads);
  // Everything not kept across loads belongs to the scene being left.
  std::vector<Object*> roots;
  for (auto& [id, object] : objects) {
    if (object->GetTransform().Parent() == nullptr && !object->keepOnLoad) roots.push_back(object.get());
  }
  // Runs once for all queued loads and before the callbacks, so objects created in a callback are
  // not swept away. Roots were gathered first because DestroyNow erases from the map.
  for (Object* root : roots) DestroyNow(root);
  for (auto& operation : done) {
    operation->isDone = true;
    if (operation->completed) operation->completed(*operation);
  }
}

}  // namespace engine
