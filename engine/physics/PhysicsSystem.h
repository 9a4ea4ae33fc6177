// PhysicsSystem: the world's physics. It keeps the registered colliders, the
// layer-collision matrix and the layer names, answers ray casts, and after
// every fixed step reports each pair of colliders (at least one a trigger)
// that began to overlap to both objects' OnTriggerEnter. Added to a world on
// first use; game code goes through the Physics and LayerMask facades.
#pragma once

#include "engine/core/World.h"
#include "engine/physics/ContactGrid.h"
#include "engine/physics/PairSet.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class ContactSource;

class PhysicsSystem : public WorldSystem {
public:
  static constexpr int LayerCount = 32;
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

  // The system of the current world (or of `world`), added on first use.
  static PhysicsSystem& Get();
  static PhysicsSystem& Get(World& world);

  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // Called by colliders as they become enabled on an active object, and as they stop being so.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  size_t ColliderCount() const { return registeredCount; }

  // Layer-collision matrix, symmetric; every layer meets every layer until told otherwise.
  // Layer numbers outside 0-31 throw std::out_of_range.
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Makes `layer` meet exactly the layers in `mask` (and them meet it).
  void SetLayerCollisionMask(int layer, uint32_t mask);
  uint32_t GetLayerCollisionMask(int layer) const;

  // Layer names for LayerMask; an empty name clears one. A name given to two layers
  // resolves to the lower one.
  void SetLayerName(int layer, std::string name);
  const std::string& LayerName(int layer) const;
  int NameToLayer(std::string_view name) const;

  // Nearest hit among enabled colliders on live objects whose layer is in `layerMask`.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
               RaycastHit& hit) const;
  // Every hit, nearest first. Replaces the contents of `hits`; returns their number.
  size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                    std::vector<RaycastHit>& hits) const;

  // Colliders marked as paired by `source` (SetPairedBySource) on `layer` are left out of
  // the generic pass among themselves; the source finds their pairs. One source per system;
  // null removes it. Pairs with colliders of other layers stay with the generic pass.
  void SetContactSource(ContactSource* source, int layer);
  void SetPairedBySource(Collider& collider, bool paired);
  // A registered collider's slot and registration serial; false when it is not registered here.
  bool Registration(const Collider& collider, uint32_t& slot, uint64_t& serial) const;
  // True while `slot` still holds the registration `serial`.
  bool IsLive(uint32_t slot, uint64_t serial) const {
    return serial != 0 && slot < slots.size() && slots[slot].serial == serial;
  }
  // For the contact source, during FindContacts: the two colliders overlap at this step.
  void AddOverlap(uint32_t slotA, uint32_t slotB);

  // Finds the overlapping pairs and reports those that began since the last step.
  void AfterFixedStep(float dt) override;
  void UpdateContacts();
  // Pairs that overlapped at the last step.
  size_t ContactCount() const { return contacts.Size(); }

private:
  struct Slot {
    Collider* collider = nullptr;
    // Registration number: never reused, orders reports and tells a reused slot apart.
    uint64_t serial = 0;
    // Paired by the contact source with its other colliders.
    bool bySource = false;
  };
  // A collider's part in one contact pass. Bounds and round shapes are copied in while the
  // collider is hot in the cache, so the pair tests rarely reach back into the colliders.
  struct Proxy {
    Bounds bounds;
    glm::vec3 segmentA;
    glm::vec3 segmentB;
    float radius;
    uint32_t slot;
    int layer;
    bool trigger;
    bool round;
    bool bySource;
    const Object* object;
    const WorldShape* shape;
  };
  // A ray of unit direction with what the bounds test needs precomputed.
  struct RayProbe {
    glm::vec3 Origin;
    glm::vec3 Direction;
    glm::vec3 Inverse;
    bool Parallel[3];
  };
  struct NewPair {
    uint32_t slotA, slotB;
    uint64_t serialA, serialB;
  };

  static int CheckLayer(int layer);
  void GatherProxies();
  void FindOverlaps();
  void ReportNewPairs();
  Collider* LiveCollider(uint32_t slot, uint64_t serial) const;
  bool Deliver(const NewPair& pair, bool firstSide);
  bool RayPrepare(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayProbe& ray) const;
  static bool RayTouchesBounds(const Bounds& bounds, const RayProbe& ray, float maxDistance);
  bool RayAgainst(size_t index, const RayProbe& ray, uint32_t layerMask, float maxDistance, RaycastHit& hit) const;

  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  // Slots freed since the last step; a slot is reused only once no remembered pair names it.
  std::vector<uint32_t> releasedSlots;
  size_t registeredCount = 0;
  uint64_t nextSerial = 1;

  std::array<uint32_t, LayerCount> layerMatrix;
  std::array<std::string, LayerCount> layerNames;

  // Per-step buffers, kept to avoid allocating in steady state.
  std::vector<Proxy> proxies;
  std::vector<ContactGrid::Box> boxes;
  std::vector<float> footprints;
  std::vector<ContactGrid::Pair> candidates;
  std::vector<uint64_t> overlapping;
  std::vector<NewPair> newPairs;
  ContactGrid grid;
  PairSet contacts;
  ContactSource* source = nullptr;
  int sourceLayer = 0;
  bool reporting = false;
};

}  // namespace engine
