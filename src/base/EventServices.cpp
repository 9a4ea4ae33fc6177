/*
 * Holds the parts of the event bus that work on any listener signature: readable type names,
 * queries on the table and the error messages. Each query reaches the entries through EventTable,
 * which fetches them from the Bus service, so they share one table. The log methods only report;
 * they change no entry.
 */
#include "src/base/EventServices.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>

namespace siege {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // cannot loop without end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Drops every "name::" and "(anonymous namespace)::" so that only the bare type names remain.
std::string StripQualifiers(const std::string& name) {
  static const std::string anonymous = "(anonymous namespace)::";
  std::string out;
  out.reserve(name.size());
  size_t i = 0;
  while (i < name.size()) {
    // Tested first, because the opening bracket is no identifier character and the text would
    // otherwise be copied piece by piece.
    if (name.compare(i, anonymous.size(), anonymous) == 0) {
      i += anonymous.size();
      continue;
    }
    if (IsIdentifierChar(name[i]) && (out.empty() || !IsIdentifierChar(out.back()))) {
      size_t end = i;
      while (end < name.size() && IsIdentifierChar(name[end])) ++end;
      // A whole word is read before deciding: in "siege::GroupType" the word "siege" is followed
      // by "::" and dropped, while "GroupType" is kept.
      if (name.compare(end, 2, "::") == 0) {
        i = end + 2;
        continue;
      }
      out.append(name, i, end - i);
      i = end;
      continue;
    }
    out.push_back(name[i++]);
  }
  return out;
}

}  // namespace

// Falls back to the raw type name when demangling fails. The string replacements must come before
// StripQualifiers, which would remove the "std::" they search for.
std::string detail::ReadableTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  // The demangler allocates with malloc, so the buffer is released with free, after its text was
  // copied into name; free accepts null.
  std::free(demangled);
  ReplaceAll(name, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "string");
  ReplaceAll(name, "std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "string");
  return StripQualifiers(name);
}

// True also for an entry without listeners, for which ListenerCount returns 0.
bool EventServices::HasEntry(CustomEventType type) { return EventTable().count(type) != 0; }

size_t EventServices::ListenerCount(CustomEventType type) {
  auto it = EventTable().find(type);
  if (it == EventTable().end() || !it->second.Listeners) return 0;
  return it->second.Count;
}

void EventServices::Clear() { EventTable().clear(); }

EventServices::Table& EventServices::EventTable() { return engine::Service<Bus>().Events; }

void EventServices::LogAddMismatch(CustomEventType type, const Entry& entry, const std::string& adding) {
  engine::Log::Error("尝试为事件{0}添加不同类型的委托，当前事件所对应的委托是{1}，要添加的委托类型为{2}",
                     CustomEventTypeName(type), entry.SignatureName, adding);
}

// Reports a code that has no entry at all; LogRemoveEmpty reports one whose entry holds no
// listener.
void EventServices::LogRemoveMissing(CustomEventType type) {
  engine::Log::Error("移除监听错误：没有事件码{0}", CustomEventTypeName(type));
}

void EventServices::LogRemoveEmpty(CustomEventType type) {
  engine::Log::Error("移除监听错误：事件{0}没有对应的委托", CustomEventTypeName(type));
}

// The arguments fill the placeholders in order: event, stored signature, then the signature to be
// removed.
void EventServices::LogRemoveMismatch(CustomEventType type, const Entry& entry, const std::string& removing) {
  engine::Log::Error("移除监听错误：尝试为事件{0}移除不同类型的委托，当前委托类型为{1}，要移除的委托类型为{2}",
                     CustomEventTypeName(type), entry.SignatureName, removing);
}

void EventServices::LogBroadcastMismatch(CustomEventType type) {
  engine::Log::Error("广播事件错误：事件{0}对应委托具有不同的类型", CustomEventTypeName(type));
}

}  // namespace siege
