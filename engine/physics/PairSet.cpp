/*
 * Finds keys by linear probing in a table whose size is a power of two, so a mask can wrap the
 * index. Insert grows the table before probing to keep it at most half full: a ninth key turns 16
 * slots into 32. The empty slots this leaves end the probe for an absent key.
 */
#include "engine/physics/PairSet.h"

#include <algorithm>
#include <cassert>

namespace engine {

void PairSet::Clear() {
  std::fill(table.begin(), table.end(), 0);
  count = 0;
}

void PairSet::Reserve(size_t wanted) {
  // Half full at most, so probe runs stay short.
  size_t capacity = std::max<size_t>(table.size(), 16);
  while (capacity < wanted * 2) capacity <<= 1;
  if (capacity != table.size()) Rehash(capacity);
}

bool PairSet::Insert(uint64_t key) {
  assert(key != 0);
  if ((count + 1) * 2 > table.size()) Reserve(count + 1);
  size_t index = Probe(key);
  if (table[index] == key) return false;
  table[index] = key;
  ++count;
  return true;
}

bool PairSet::Contains(uint64_t key) const {
  // With no table allocated, Probe's mask would wrap to all ones and index out of bounds.
  if (table.empty()) return false;
  return table[Probe(key)] == key;
}

size_t PairSet::Probe(uint64_t key) const {
  const size_t mask = table.size() - 1;
  uint64_t h = key;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  size_t index = static_cast<size_t>(h) & mask;
  while (table[index] != 0 && table[index] != key) index = (index + 1) & mask;
  return index;
}

void PairSet::Rehash(size_t capacity) {
  std::vector<uint64_t> old;
  old.swap(table);
  table.assign(capacity, 0);
  count = 0;
  for (uint64_t key : old) {
    if (key != 0) {
      table[Probe(key)] = key;
      ++count;
    }
  }
}

}  // namespace engine
