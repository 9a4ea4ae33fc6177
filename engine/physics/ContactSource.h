// ContactSource: pairs a group of colliders by knowledge the generic pass lacks
// (soldiers that can only meet on their own path). The physics system asks it
// once per contact pass and treats the pairs it adds like its own: the same
// new-pair rule and the same report order.
#pragma once

namespace engine {

class PhysicsSystem;

class ContactSource {
public:
  virtual ~ContactSource() = default;
  // Calls system.AddOverlap for every overlapping pair of the source's colliders that
  // can matter to their owners; pairs it leaves out are never reported.
  virtual void FindContacts(PhysicsSystem& system) = 0;
};

}  // namespace engine
