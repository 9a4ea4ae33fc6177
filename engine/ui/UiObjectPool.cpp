/*
 * Keeps returned nodes in one list per item URL and hands out the last returned first. GetObject
 * normalises the URL to the form UiPackage stores in resourceURL, so a node asked for by id or by
 * name comes from the same list.
 */
#include "engine/ui/UiObjectPool.h"

#include "engine/ui/UiComponent.h"
#include "engine/ui/UiPackage.h"

#include <algorithm>

namespace engine {

UiNodePtr UiObjectPool::GetObject(const std::string& url) {
  const std::string key = UiPackage::NormalizeURL(url);
  if (auto it = pool.find(key); it != pool.end() && !it->second.empty()) {
    UiNodePtr node = std::move(it->second.back());
    it->second.pop_back();
    // The node comes back as it was left, with its texts, listeners and other state; the caller
    // sets what it needs.
    return node;
  }
  return UiPackage::CreateObjectFromURL(key);
}

void UiObjectPool::ReturnObject(const UiNodePtr& node) {
  if (!node) return;
  node->RemoveFromParent();
  if (node->resourceURL.empty()) return;
  auto& idle = pool[node->resourceURL];
  // Returning the same node twice would hand it out twice.
  if (std::find(idle.begin(), idle.end(), node) == idle.end()) idle.push_back(node);
}

int UiObjectPool::Count() const {
  int total = 0;
  for (const auto& [url, nodes] : pool) total += static_cast<int>(nodes.size());
  return total;
}

int UiObjectPool::Count(const std::string& url) const {
  auto it = pool.find(UiPackage::NormalizeURL(url));
  return it == pool.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace engine
