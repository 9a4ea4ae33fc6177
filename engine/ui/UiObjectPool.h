// UiObjectPool: idle components kept by the URL they were made from, handed
// out again instead of building new ones (toasts, list items, tower widgets).
#pragma once

#include "engine/ui/UiNode.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class UiObjectPool {
public:
  // An idle node made from the URL, or a new one; null when the URL names no component.
  UiNodePtr GetObject(const std::string& url);
  // Takes the node off its parent and keeps it for its URL; nodes without one are dropped.
  void ReturnObject(const UiNodePtr& node);
  int Count() const;
  int Count(const std::string& url) const;
  void Clear() { pool.clear(); }

private:
  std::map<std::string, std::vector<UiNodePtr>> pool;
};

}  // namespace engine
