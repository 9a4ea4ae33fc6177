// PairSet: an open-addressing hash set of non-zero 64-bit pair keys. The
// PhysicsSystem keeps the pairs that overlapped at the last fixed step in one,
// cleared and refilled every step without giving its memory back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PairSet {
public:
  // Empties the set, keeping its capacity.
  void Clear();
  // Makes room for `count` keys so that inserting them does not rehash.
  void Reserve(size_t count);
  // False when the key was already present. Key 0 is reserved for empty slots.
  bool Insert(uint64_t key);
  bool Contains(uint64_t key) const;
  size_t Size() const { return count; }

private:
  size_t Probe(uint64_t key) const;
  void Rehash(size_t capacity);

  std::vector<uint64_t> table;
  size_t count = 0;
};

}  // namespace engine
