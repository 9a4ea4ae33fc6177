// EventServices: the game's event bus. Services and windows subscribe
// listeners to a CustomEventType and broadcast to them; every listener of one
// event has the same signature, EventCallBack<> to EventCallBack<T1..T5>.
//
// Listener lists are immutable: adding or removing builds a new list, and a
// broadcast walks the list it started with, so listeners that change the
// subscriptions during a broadcast take effect from the next one. The table
// lives in the game context, so a fresh game starts with an empty bus.
#pragma once

#include "engine/core/Delegate.h"
#include "src/base/CustomEventType.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace siege {

inline constexpr size_t MaxEventArguments = 5;

template <typename... Args>
using EventCallBack = engine::Delegate<void(Args...)>;

// Thrown after a signature mismatch on AddListener or RemoveListener has been logged.
class EventTypeError : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

namespace detail {
// The demangled type name without namespace qualifiers: "GroupType", "BuildAI*", "string".
std::string ReadableTypeName(const std::type_info& type);
}  // namespace detail

// The name an argument type has in the bus's messages. Specialise it to give a type another name.
template <typename T>
struct EventArgName {
  static std::string Get() { return detail::ReadableTypeName(typeid(T)); }
};

// A listener signature's name in the bus's messages: "EventCallBack" without arguments,
// otherwise "EventCallBack<GroupType, GroupType, BuildAI*>".
template <typename... Args>
struct EventSignature {
  static std::string Name() {
    if constexpr (sizeof...(Args) == 0) {
      return "EventCallBack";
    } else {
      std::string name = "EventCallBack<";
      bool first = true;
      ((name += (first ? "" : ", ") + EventArgName<Args>::Get(), first = false), ...);
      return name + ">";
    }
  }
  static std::type_index Id() { return std::type_index(typeid(EventCallBack<Args...>)); }
};

class EventServices {
public:
  // Appends the listener; adding it twice makes it run twice. Throws EventTypeError
  // (after logging) when the event already holds listeners of another signature.
  template <typename... Args>
  static void AddListener(CustomEventType type, const EventCallBack<Args...>& listener);

  // Drops the last occurrence of the listener; the event's entry goes with its last listener.
  // Throws EventTypeError (after logging) when the event holds listeners of another signature.
  template <typename... Args>
  static void RemoveListener(CustomEventType type, const EventCallBack<Args...>& listener);

  // Shorthands for a method listener; the delegate compares equal by target and method.
  template <typename C, typename... Args>
  static void AddListener(CustomEventType type, C* target, void (C::*method)(Args...)) {
    AddListener(type, EventCallBack<Args...>(target, method));
  }
  template <typename C, typename... Args>
  static void RemoveListener(CustomEventType type, C* target, void (C::*method)(Args...)) {
    RemoveListener(type, EventCallBack<Args...>(target, method));
  }

  // Calls every listener in subscription order. The argument types pick the signature,
  // so pass exactly the listeners' types (Broadcast<std::string>(type, "text") for a literal).
  template <typename... Args>
  static void Broadcast(CustomEventType type, Args... args);

  // True while the event has at least one listener.
  static bool HasEntry(CustomEventType type);
  static size_t ListenerCount(CustomEventType type);
  // Forgets every listener. Part of the fresh-game teardown; the game never calls it.
  static void Clear();

private:
  struct Entry {
    std::type_index Signature = std::type_index(typeid(void));
    std::string SignatureName;
    // A std::vector<EventCallBack<Args...>> of the entry's signature; never empty.
    std::shared_ptr<const void> Listeners;
    size_t Count = 0;
  };
  using Table = std::unordered_map<CustomEventType, Entry>;

  // The game's table, held in the game context.
  struct Bus {
    Table Events;
  };
  static Table& EventTable();
  static void LogAddMismatch(CustomEventType type, const Entry& entry, const std::string& adding);
  static void LogRemoveMissing(CustomEventType type);
  static void LogRemoveEmpty(CustomEventType type);
  static void LogRemoveMismatch(CustomEventType type, const Entry& entry, const std::string& removing);
  static void LogBroadcastMismatch(CustomEventType type);
};

template <typename... Args>
void EventServices::AddListener(CustomEventType type, const EventCallBack<Args...>& listener) {
  static_assert(sizeof...(Args) <= MaxEventArguments, "a listener takes at most five arguments");
  using List = std::vector<EventCallBack<Args...>>;
  // An empty delegate would fail on the next broadcast; adding it changes nothing.
  if (!listener) return;
  Table& table = EventTable();
  auto it = table.find(type);
  if (it != table.end() && it->second.Signature != EventSignature<Args...>::Id()) {
    std::string adding = EventSignature<Args...>::Name();
    LogAddMismatch(type, it->second, adding);
    throw EventTypeError("event " + CustomEventTypeName(type) + " holds " + it->second.SignatureName + ", not " +
                         adding);
  }
  std::shared_ptr<List> next;
  if (it == table.end()) {
    next = std::make_shared<List>();
  } else {
    next = std::make_shared<List>(*std::static_pointer_cast<const List>(it->second.Listeners));
  }
  next->push_back(listener);
  if (it == table.end()) {
    size_t count = next->size();
    Entry entry{EventSignature<Args...>::Id(), EventSignature<Args...>::Name(), std::move(next), count};
    table.emplace(type, std::move(entry));
  } else {
    it->second.Count = next->size();
    it->second.Listeners = std::move(next);
  }
}

template <typename... Args>
void EventServices::RemoveListener(CustomEventType type, const EventCallBack<Args...>& listener) {
  using List = std::vector<EventCallBack<Args...>>;
  Table& table = EventTable();
  auto it = table.find(type);
  if (it == table.end()) {
    LogRemoveMissing(type);
    return;
  }
  if (!it->second.Listeners) {
    LogRemoveEmpty(type);
    return;
  }
  if (it->second.Signature != EventSignature<Args...>::Id()) {
    std::string removing = EventSignature<Args...>::Name();
    LogRemoveMismatch(type, it->second, removing);
    throw EventTypeError("event " + CustomEventTypeName(type) + " holds " + it->second.SignatureName + ", not " +
                         removing);
  }
  const List& current = *std::static_pointer_cast<const List>(it->second.Listeners);
  for (size_t i = current.size(); i-- > 0;) {
    if (current[i] == listener) {
      if (current.size() == 1) {
        table.erase(it);
        return;
      }
      auto next = std::make_shared<List>(current);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      it->second.Count = next->size();
      it->second.Listeners = std::move(next);
      return;
    }
  }
}

template <typename... Args>
void EventServices::Broadcast(CustomEventType type, Args... args) {
  using List = std::vector<EventCallBack<Args...>>;
  Table& table = EventTable();
  auto it = table.find(type);
  if (it == table.end() || !it->second.Listeners) return;
  if (it->second.Signature != EventSignature<Args...>::Id()) {
    LogBroadcastMismatch(type);
    return;
  }
  // Holding the list keeps it alive while listeners replace the entry or clear the table.
  std::shared_ptr<const List> snapshot = std::static_pointer_cast<const List>(it->second.Listeners);
  for (const auto& listener : *snapshot) listener(args...);
}

}  // namespace siege
