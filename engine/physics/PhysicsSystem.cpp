/*
 * Keeps registered colliders in a slot array and runs two kinds of query over it. Ray casts scan
 * the slots, rejecting by layer and bounds before the exact shape test. The contact pass copies
 * colliders into proxies, lets a grid propose pairs, filters them, compares the survivors with the
 * previous step's pairs and calls handlers for the new ones. Slot numbers are reused, so a serial
 * that is never reused goes with them wherever a stale slot would matter.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ContactSource.h"
#include "engine/physics/Narrowphase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
// Smallest grid cell, so that point-like shapes cannot make the cell count explode.
constexpr float MinCellSize = 1e-3f;
// Cells are twice the median footprint: a typical shape covers one to four cells.
constexpr float CellPerFootprint = 2.0f;

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The object's address is read out of its collider, so the object is asked for only 8 slots ahead,
// when the collider requested at 16 has had eight iterations to arrive.
constexpr uint32_t ColliderPrefetchDistance = 16;
constexpr uint32_t ObjectPrefetchDistance = 8;

// Asks for the first four cache lines of an object (a collider with its cached shape, or a
// scene object with its transform).
void Prefetch(const void* address) {
  if (!address) return;
  const char* bytes = static_cast<const char*>(address);
  for (int line = 0; line < 4; ++line) __builtin_prefetch(bytes + line * 64);
}

// Either argument order gives the same key, and adding 1 to both halves keeps it from being 0,
// which PairSet reserves: slots 5 and 2 give 3 in the upper half and 6 in the lower.
uint64_t PairKey(uint32_t slotA, uint32_t slotB) {
  uint32_t lo = std::min(slotA, slotB);
  uint32_t hi = std::max(slotA, slotB);
  return (uint64_t(lo) + 1) << 32 | (uint64_t(hi) + 1);
}

}  // namespace

PhysicsSystem& PhysicsSystem::Get() { return Get(World::Current()); }

PhysicsSystem& PhysicsSystem::Get(World& world) {
  if (auto* system = world.GetSystem<PhysicsSystem>()) return *system;
  return *world.AddSystem(std::make_unique<PhysicsSystem>());
}

PhysicsSystem::PhysicsSystem() {
  layerMatrix.fill(AllLayers);
  layerNames[0] = "Default";
}

PhysicsSystem::~PhysicsSystem() {
  for (Slot& slot : slots) {
    if (slot.collider) slot.collider->system = nullptr;
  }
}

void PhysicsSystem::Register(Collider& collider) {
  if (collider.system) return;
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[slot] = {&collider, nextSerial++, collider.pairedBySource};
  collider.system = this;
  collider.slot = slot;
  ++registeredCount;
}

// The slot waits in releasedSlots because the remembered pairs still name it. Were it reused at
// once, a new collider overlapping the same partner would yield the same key and its trigger event
// would be lost. Resetting the slot also sets its serial to 0, so a NewPair still being delivered
// no longer matches.
void PhysicsSystem::Unregister(Collider& collider) {
  if (collider.system != this) return;
  slots[collider.slot] = {};
  releasedSlots.push_back(collider.slot);
  collider.system = nullptr;
  --registeredCount;
}

void PhysicsSystem::SetContactSource(ContactSource* contactSource, int layer) {
  source = contactSource;
  sourceLayer = CheckLayer(layer);
}

// The flag lives twice: on the collider, from which Register copies it, so it outlasts a
// re-registration, and in the slot, where GatherProxies reads it without touching the collider.
void PhysicsSystem::SetPairedBySource(Collider& collider, bool paired) {
  collider.pairedBySource = paired;
  if (collider.system == this) slots[collider.slot].bySource = paired;
}

bool PhysicsSystem::Registration(const Collider& collider, uint32_t& slot, uint64_t& serial) const {
  if (collider.system != this) return false;
  slot = collider.slot;
  serial = slots[slot].serial;
  return true;
}

// Relies on contacts still holding the previous step, so it must run before FindOverlaps refills
// that set. Pass a pair only once per step: a second call would not see the first and would queue
// the event again. The earlier registration becomes side A, whatever the argument order, and is
// told first.
void PhysicsSystem::AddOverlap(uint32_t slotA, uint32_t slotB) {
  uint64_t key = PairKey(slotA, slotB);
  overlapping.push_back(key);
  if (contacts.Contains(key)) return;
  const Slot& sa = slots[slotA];
  const Slot& sb = slots[slotB];
  if (sa.serial < sb.serial) {
    newPairs.push_back({slotA, slotB, sa.serial, sb.serial});
  } else {
    newPairs.push_back({slotB, slotA, sb.serial, sa.serial});
  }
}

int PhysicsSystem::CheckLayer(int layer) {
  if (layer < 0 || layer >= LayerCount) {
    throw std::out_of_range(fmt::format("physics layer {0} is outside 0-{1}", layer, LayerCount - 1));
  }
  return layer;
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
  CheckLayer(a);
  CheckLayer(b);
  if (ignore) {
    layerMatrix[a] &= ~(1u << b);
    layerMatrix[b] &= ~(1u << a);
  } else {
    layerMatrix[a] |= 1u << b;
    layerMatrix[b] |= 1u << a;
  }
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
  CheckLayer(a);
  CheckLayer(b);
  return ((layerMatrix[a] >> b) & 1u) == 0;
}

void PhysicsSystem::SetLayerCollisionMask(int layer, uint32_t mask) {
  CheckLayer(layer);
  // Goes through IgnoreLayerCollision for each bit so that the other rows change too. Layer 8 with
  // mask 0x100 ends with row 8 equal to 0x100 and bit 8 cleared in the 31 other rows.
  for (int other = 0; other < LayerCount; ++other) IgnoreLayerCollision(layer, other, ((mask >> other) & 1u) == 0);
}

uint32_t PhysicsSystem::GetLayerCollisionMask(int layer) const { return layerMatrix[CheckLayer(layer)]; }

void PhysicsSystem::SetLayerName(int layer, std::string name) { layerNames[CheckLayer(layer)] = std::move(name); }

const std::string& PhysicsSystem::LayerName(int layer) const { return layerNames[CheckLayer(layer)]; }

int PhysicsSystem::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int layer = 0; layer < LayerCount; ++layer) {
    if (layerNames[layer] == name) return layer;
  }
  return -1;
}

bool PhysicsSystem::RayPrepare(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                               RayProbe& ray) const {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
  float length = glm::length(direction);
  // Finite components can still overflow when squared: 1e30 gives an infinite length, and dividing
  // by it would leave a zero direction.
  if (!(length > 0.0f) || !std::isfinite(length)) return false;
  ray.Origin = origin;
  ray.Direction = direction / length;
  for (int i = 0; i < 3; ++i) {
    ray.Parallel[i] = std::abs(ray.Direction[i]) < 1e-12f;
    ray.Inverse[i] = ray.Parallel[i] ? 0.0f : 1.0f / ray.Direction[i];
  }
  return true;
}

// Conservative ray-against-bounds test used to skip the exact shape test.
bool PhysicsSystem::RayTouchesBounds(const Bounds& bounds, const RayProbe& ray, float maxDistance) {
  // Without early exits: the branches would be as unpredictable as the rays.
  float tMin = 0.0f;
  float tMax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    // Widens the box so that rounding does not reject a shape the exact test would hit; a side 2
    // long gets 0.0003 at each end.
    float slack = 1e-4f * (1.0f + bounds.Max[i] - bounds.Min[i]);
    float lo = bounds.Min[i] - slack;
    float hi = bounds.Max[i] + slack;
    float t1 = (lo - ray.Origin[i]) * ray.Inverse[i];
    float t2 = (hi - ray.Origin[i]) * ray.Inverse[i];
    float tNear = std::min(t1, t2);
    float tFar = std::max(t1, t2);
    // The zero inverse makes t1 and t2 meaningless here. An origin between the planes leaves this
    // axis without limits; one outside them sets tMin to infinity. A unit direction has at least
    // one axis that is not parallel, and its finite tFar lets the test reject even with an
    // infinite maxDistance.
    if (ray.Parallel[i]) {
      bool inside = ray.Origin[i] >= lo && ray.Origin[i] <= hi;
      tNear = inside ? -Infinity : Infinity;
      tFar = Infinity;
    }
    tMin = std::max(tMin, tNear);
    tMax = std::min(tMax, tFar);
  }
  return tMin <= tMax;
}

bool PhysicsSystem::RayAgainst(size_t index, const RayProbe& ray, uint32_t layerMask, float maxDistance,
                               RaycastHit& hit) const {
  // Colliders lie all over the heap; ask for the ones a few slots ahead while testing this one.
  if (index + ColliderPrefetchDistance < slots.size()) Prefetch(slots[index + ColliderPrefetchDistance].collider);
  if (index + ObjectPrefetchDistance < slots.size()) {
    if (const Collider* ahead = slots[index + ObjectPrefetchDistance].collider) Prefetch(&ahead->GetObject());
  }
  Collider* collider = slots[index].collider;
  if (!collider) return false;
  const Object& object = collider->GetObject();
  if (object.IsDestroyed() || ((layerMask >> object.Layer()) & 1u) == 0) return false;
  const WorldShape& shape = collider->GetWorldShape();
  if (shape.Empty || !RayTouchesBounds(shape.WorldBounds, ray, maxDistance)) return false;
  if (!Narrowphase::Ray(shape, ray.Origin, ray.Direction, maxDistance, hit.distance, hit.normal)) return false;
  hit.collider = collider;
  hit.point = ray.Origin + ray.Direction * hit.distance;
  return true;
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                            RaycastHit& hit) const {
  RayProbe ray;
  if (!RayPrepare(origin, direction, maxDistance, ray)) return false;
  bool found = false;
  uint64_t bestSerial = 0;
  RaycastHit candidate;
  for (size_t i = 0; i < slots.size(); ++i) {
    // Once something is hit, its distance becomes the limit, so farther shapes can fail at the
    // bounds test already. The separate candidate keeps a failed test from overwriting the best
    // hit.
    if (!RayAgainst(i, ray, layerMask, found ? hit.distance : maxDistance, candidate)) continue;
    // Equal distances go to the earlier registration, so the answer does not depend on slots.
    if (found && candidate.distance == hit.distance && slots[i].serial > bestSerial) continue;
    found = true;
    bestSerial = slots[i].serial;
    hit = candidate;
  }
  return found;
}

size_t PhysicsSystem::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 uint32_t layerMask, std::vector<RaycastHit>& hits) const {
  hits.clear();
  RayProbe ray;
  if (!RayPrepare(origin, direction, maxDistance, ray)) return 0;
  std::vector<std::pair<uint64_t, RaycastHit>> found;
  RaycastHit candidate;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (RayAgainst(i, ray, layerMask, maxDistance, candidate)) found.emplace_back(slots[i].serial, candidate);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  for (auto& entry : found) hits.push_back(entry.second);
  return hits.size();
}

void PhysicsSystem::AfterFixedStep(float /*dt*/) { UpdateContacts(); }

void PhysicsSystem::UpdateContacts() {
  // A contact handler that steps the physics again would pull the pair lists from under us.
  if (reporting) return;
  // Proxies keep raw pointers to objects and shapes, so the pair search must follow before any
  // handler can destroy one. ReportNewPairs, which runs the handlers, works from slots and serials
  // instead.
  GatherProxies();
  FindOverlaps();
  ReportNewPairs();
}

void PhysicsSystem::GatherProxies() {
  proxies.clear();
  uint32_t triggerReach = 0;
  const uint32_t slotCount = static_cast<uint32_t>(slots.size());
  // The source's colliders need the generic pass only where their layer meets another one.
  const bool sourceOnly = source && (layerMatrix[sourceLayer] & ~(1u << sourceLayer)) == 0;
  for (uint32_t s = 0; s < slotCount; ++s) {
    if (sourceOnly && slots[s].bySource) continue;
    // Colliders and their objects lie all over the heap: fetch them a few slots ahead, the
    // collider first and its object once the collider's owner pointer has arrived.
    if (s + ColliderPrefetchDistance < slotCount) Prefetch(slots[s + ColliderPrefetchDistance].collider);
    if (s + ObjectPrefetchDistance < slotCount) {
      if (const Collider* ahead = slots[s + ObjectPrefetchDistance].collider) Prefetch(&ahead->GetObject());
    }
    Collider* collider = slots[s].collider;
    if (!collider) continue;
    const Object& object = collider->GetObject();
    if (object.IsDestroyed()) continue;
    const int layer = object.Layer();
    const uint32_t row = layerMatrix[layer];
    if (row == 0) continue;
    const WorldShape& shape = collider->GetWorldShape();
    if (shape.Empty) continue;
    proxies.push_back({shape.WorldBounds, shape.SegmentA, shape.SegmentB, shape.Radius, s, layer, collider->isTrigger,
                       shape.IsRound(), source && slots[s].bySource, &object, &shape});
    if (collider->isTrigger) triggerReach |= row;
  }
  // Solid colliders matter only where a trigger's layer can meet them.
  size_t kept = 0;
  // Needs a second pass because a trigger may sit in a later slot than the solids it meets. If the
  // only trigger's row is 0x100, solids on layer 8 stay and other solids are dropped.
  for (const Proxy& proxy : proxies) {
    if (proxy.trigger || ((triggerReach >> proxy.layer) & 1u)) proxies[kept++] = proxy;
  }
  proxies.resize(kept);
}

void PhysicsSystem::FindOverlaps() {
  overlapping.clear();
  newPairs.clear();
  candidates.clear();
  if (proxies.size() >= 2) {
    boxes.clear();
    footprints.clear();
    for (const Proxy& proxy : proxies) {
      const Bounds& b = proxy.bounds;
      // The grid sees only x and z; colliders at different heights are separated later by the
      // bounds test.
      boxes.push_back({b.Min.x, b.Min.z, b.Max.x, b.Max.z});
      footprints.push_back(std::max(b.Max.x - b.Min.x, b.Max.z - b.Min.z));
    }
    // The median, not the mean: one huge floor must not coarsen the grid for every soldier.
    auto middle = footprints.begin() + static_cast<std::ptrdiff_t>(footprints.size() / 2);
    std::nth_element(footprints.begin(), middle, footprints.end());
    // Footprints 0.5, 1, 1, 1 and 100 have the median 1 and give cells of side 2.
    float cellSize = std::max(*middle * CellPerFootprint, MinCellSize);
    grid.FindPairs(boxes, cellSize, candidates);
  }
  for (const ContactGrid::Pair& candidate : candidates) {
    const Proxy& a = proxies[candidate.first];
    const Proxy& b = proxies[candidate.second];
    if (!a.trigger && !b.trigger) continue;
    // The source reports these pairs itself through AddOverlap; letting them pass would queue them
    // twice.
    if (a.bySource && b.bySource) continue;
    if (((layerMatrix[a.layer] >> b.layer) & 1u) == 0) continue;
    if (a.object == b.object) continue;
    if (!a.bounds.Intersects(b.bounds)) continue;
    if (a.round && b.round) {
      float reach = a.radius + b.radius;
      if (Narrowphase::SegmentSegmentDistanceSquared(a.segmentA, a.segmentB, b.segmentA, b.segmentB) > reach * reach) {
        continue;
      }
    } else if (!Narrowphase::Overlap(*a.shape, *b.shape)) {
      continue;
    }
    AddOverlap(a.slot, b.slot);
  }
  // Must come before contacts is cleared, as AddOverlap looks up the previous step's pairs there.
  // It stands outside the grid branch because the source may have pairs even when no proxies were
  // gathered.
  if (source) source->FindContacts(*this);
  contacts.Clear();
  contacts.Reserve(overlapping.size());
  for (uint64_t key : overlapping) contacts.Insert(key);
  // The remembered pairs now name only registered colliders, so freed slots may be reused.
  freeSlots.insert(freeSlots.end(), releasedSlots.begin(), releasedSlots.end());
  releasedSlots.clear();
}

Collider* PhysicsSystem::LiveCollider(uint32_t slot, uint64_t serial) const {
  // A freed slot has serial 0 and a reused one a newer serial, so a match proves it is still the
  // same registration.
  if (slot >= slots.size() || slots[slot].serial != serial) return nullptr;
  Collider* collider = slots[slot].collider;
  if (!collider) return nullptr;
  const Object& object = collider->GetObject();
  if (object.IsDestroyed() || !object.ActiveInHierarchy() || !collider->Enabled()) return nullptr;
  return collider;
}

// Calls the handlers on one side's object. True means the end of its component list was reached
// with both colliders still live; false makes ReportNewPairs skip the second side, even if it was
// the last handler that ended the pair.
bool PhysicsSystem::Deliver(const NewPair& pair, bool firstSide) {
  const uint32_t selfSlot = firstSide ? pair.slotA : pair.slotB;
  const uint64_t selfSerial = firstSide ? pair.serialA : pair.serialB;
  const uint32_t otherSlot = firstSide ? pair.slotB : pair.slotA;
  const uint64_t otherSerial = firstSide ? pair.serialB : pair.serialA;
  for (size_t i = 0;; ++i) {
    // Any handler may disable, deactivate or destroy either side: check both before every call.
    Collider* self = LiveCollider(selfSlot, selfSerial);
    Collider* other = LiveCollider(otherSlot, otherSerial);
    if (!self || !other) return false;
    const auto& components = self->GetObject().Components();
    // The size is read anew each round because a handler may add or remove components.
    if (i >= components.size()) return true;
    Component* component = components[i].get();
    if (component->Enabled()) component->OnTriggerEnter(*other);
  }
}

// Sorting by serial makes the order of events independent of slots and grid cells. The pairs are
// already in contacts, so one whose delivery is cut short is not reported again while it keeps
// overlapping.
void PhysicsSystem::ReportNewPairs() {
  if (newPairs.empty()) return;
  std::sort(newPairs.begin(), newPairs.end(), [](const NewPair& a, const NewPair& b) {
    return a.serialA != b.serialA ? a.serialA < b.serialA : a.serialB < b.serialB;
  });
  // Resets the flag even when a handler throws; otherwise UpdateContacts would return early from
  // then on.
  struct ReportingScope {
    bool& flag;
    explicit ReportingScope(bool& f) : flag(f) { flag = true; }
    ~ReportingScope() { flag = false; }
  } scope(reporting);
  for (size_t i = 0; i < newPairs.size(); ++i) {
    if (Deliver(newPairs[i], true)) Deliver(newPairs[i], false);
  }
}

}  // namespace engine
