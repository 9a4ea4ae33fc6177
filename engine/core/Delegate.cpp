#include "engine/core/Delegate.h"

namespace engine {

DelegateKey DelegateKey::Unique() {
  // Unique keys carry a tag with no target, so they never collide with a
  // member-function key (whose target is never null).
  static uint64_t next = 1;
  DelegateKey key;
  uint64_t tag = next++;
  std::memcpy(key.Method.data() + 8, &tag, sizeof(tag));
  key.Method[0] = 0xFF;
  return key;
}

DelegateKey DelegateKey::Explicit(const void* target, uint64_t tag) {
  DelegateKey key;
  key.Target = target;
  std::memcpy(key.Method.data() + 8, &tag, sizeof(tag));
  key.Method[0] = 0xFE;
  return key;
}

}  // namespace engine
