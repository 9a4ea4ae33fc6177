// ServiceSet: the services of one game. Each is made on first use and owned
// here in the order it was made; they end newest first. Scene components that
// exist once (the root object, the camera) are bound here while they live.
// The game context owns one set and makes it the active one; Service<T>()
// reaches the active set's T. The active set is the engine's one game-wide pointer.
#pragma once

#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class ServiceSet {
public:
  // Becomes the active set; the set it replaces is active again once this one ends.
  ServiceSet();
  ~ServiceSet();
  ServiceSet(const ServiceSet&) = delete;
  ServiceSet& operator=(const ServiceSet&) = delete;

  // The service, made on first use.
  template <typename T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    T* made = new T();
    Adopt(SlotOf<T>(), made, [](void* service) { delete static_cast<T*>(service); });
    return *made;
  }
  // The service or bound object; null when there is none yet.
  template <typename T>
  T* Find() const {
    const size_t slot = SlotOf<T>();
    return slot < slots.size() ? static_cast<T*>(slots[slot]) : nullptr;
  }
  // An object owned elsewhere (a scene component), reachable through Find until it unbinds.
  template <typename T>
  void Bind(T* live) {
    Place(SlotOf<T>(), live);
  }
  // Forgets `live` if it is the bound one, so a newer object of the kind is never dropped.
  template <typename T>
  void Unbind(const T* live) {
    if (Find<T>() == live) Place(SlotOf<T>(), nullptr);
  }

  // Ends every owned service, newest first. A service that reaches another one while it ends may
  // make it again; that one ends too.
  void Clear();
  size_t Count() const { return owned.size(); }

  // Throws std::logic_error when no set is active.
  static ServiceSet& Active();
  static ServiceSet* ActiveOrNull() { return active; }

private:
  using Destroy = void (*)(void*);

  template <typename T>
  static size_t SlotOf() {
    static const size_t slot = NextSlot();
    return slot;
  }
  static size_t NextSlot();
  void Adopt(size_t slot, void* service, Destroy destroy);
  void Place(size_t slot, void* service);

  std::vector<void*> slots;
  std::vector<std::pair<size_t, Destroy>> owned;
  ServiceSet* previous = nullptr;
  static ServiceSet* active;
};

// The active game's service T, made on first use.
template <typename T>
T& Service() {
  return ServiceSet::Active().Get<T>();
}
// The active game's T if it has one (false, null when no game is active, as while a world ends after its game).
template <typename T>
T* FindService() {
  ServiceSet* set = ServiceSet::ActiveOrNull();
  return set ? set->Find<T>() : nullptr;
}
template <typename T>
bool HasService() {
  return FindService<T>() != nullptr;
}
// The active game's T; throws std::logic_error when it has none.
template <typename T>
T& RequireService();
template <typename T>
void BindService(T* live) {
  ServiceSet::Active().Bind<T>(live);
}
template <typename T>
void UnbindService(const T* live) {
  if (ServiceSet* set = ServiceSet::ActiveOrNull()) set->Unbind<T>(live);
}

[[noreturn]] void ThrowMissingService(const char* kind);

template <typename T>
T& RequireService() {
  T* found = FindService<T>();
  if (found == nullptr) ThrowMissingService(typeid(T).name());
  return *found;
}

}  // namespace engine
