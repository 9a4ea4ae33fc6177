// Singleton<T>: a lazily created service in a process-wide registry. The game
// never resets services; tests do, through SingletonRegistry::TearDownAll,
// which destroys them in reverse creation order.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class SingletonRegistry {
public:
  static void Register(std::function<void()> destroy);
  // Destroys every registered service, newest first. A test facility.
  static void TearDownAll();
  static size_t Count();
};

template <typename T>
class Singleton {
public:
  static T& Instance() {
    if (instanceSlot == nullptr) {
      instanceSlot = new T();
      SingletonRegistry::Register([] {
        delete instanceSlot;
        instanceSlot = nullptr;
      });
    }
    return *instanceSlot;
  }
  static bool Exists() { return instanceSlot != nullptr; }

protected:
  Singleton() = default;
  ~Singleton() = default;

private:
  static inline T* instanceSlot = nullptr;
};

}  // namespace engine
