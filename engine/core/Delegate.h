// Delegate<R(Args...)>: a callable that compares equal by what it calls: the
// target object and method, a free function, or an explicit key for lambdas.
// Copies of one delegate compare equal, so a listener kept in a variable can be
// removed again. Event<Args...> is an immutable list of such delegates: adding
// twice runs twice, removing drops the last occurrence, and a broadcast walks
// the list it started with.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

struct DelegateKey {
  const void* Target = nullptr;
  std::array<unsigned char, 16> Method{};

  bool operator==(const DelegateKey& other) const = default;

  static DelegateKey Unique();
  static DelegateKey Explicit(const void* target, uint64_t tag);
};

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}

  template <typename C>
  Delegate(C* target, R (C::*method)(Args...))
      : call([target, method](Args... args) -> R { return (target->*method)(args...); }) {
    key.Target = target;
    static_assert(sizeof(method) <= sizeof(key.Method));
    std::memcpy(key.Method.data(), &method, sizeof(method));
  }

  template <typename C>
  Delegate(const C* target, R (C::*method)(Args...) const)
      : call([target, method](Args... args) -> R { return (target->*method)(args...); }) {
    key.Target = target;
    static_assert(sizeof(method) <= sizeof(key.Method));
    std::memcpy(key.Method.data(), &method, sizeof(method));
  }

  Delegate(R (*function)(Args...)) : call(function) {
    static_assert(sizeof(function) <= sizeof(key.Method));
    std::memcpy(key.Method.data(), &function, sizeof(function));
  }

  // A lambda with its own identity: equal only to copies of this delegate.
  // The constraint sits in an enable_if, where tools see that it keeps the copy and move constructors.
  template <typename F, std::enable_if_t<std::is_invocable_r_v<R, F, Args...> && !std::is_pointer_v<std::decay_t<F>> &&
                                             !std::is_same_v<std::decay_t<F>, Delegate>,
                                         int> = 0>
  Delegate(F&& function) : call(std::forward<F>(function)), key(DelegateKey::Unique()) {}

  // A lambda with an explicit identity, for listeners added and removed by key.
  template <typename F>
  Delegate(DelegateKey explicitKey, F&& function) : call(std::forward<F>(function)), key(explicitKey) {}

  R operator()(Args... args) const { return call(args...); }
  explicit operator bool() const { return static_cast<bool>(call); }
  bool operator==(const Delegate& other) const { return key == other.key; }
  const DelegateKey& Key() const { return key; }

private:
  std::function<R(Args...)> call;
  DelegateKey key;
};

template <typename... Args>
class Event {
public:
  using Listener = Delegate<void(Args...)>;
  using List = std::vector<Listener>;

  void Add(const Listener& listener) {
    auto next = list ? std::make_shared<List>(*list) : std::make_shared<List>();
    next->push_back(listener);
    list = std::move(next);
  }

  void Remove(const Listener& listener) {
    if (!list) {
      return;
    }
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      if (*it == listener) {
        auto next = std::make_shared<List>(*list);
        next->erase(next->begin() + (std::distance(it, list->rend()) - 1));
        list = next->empty() ? nullptr : std::move(next);
        return;
      }
    }
  }

  Event& operator+=(const Listener& listener) {
    Add(listener);
    return *this;
  }
  Event& operator-=(const Listener& listener) {
    Remove(listener);
    return *this;
  }

  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = list;
    if (!snapshot) {
      return;
    }
    for (const Listener& listener : *snapshot) {
      listener(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  bool Empty() const { return !list || list->empty(); }
  size_t Count() const { return list ? list->size() : 0; }
  void Clear() { list.reset(); }

private:
  std::shared_ptr<const List> list;
};

}  // namespace engine
