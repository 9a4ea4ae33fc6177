/*
 * Keeps one process-wide registry, created on first use, that numbers property names and stores
 * global vectors under those numbers. Floats travel in the x component of a vector, so both kinds
 * share one table.
 */
#include "engine/render/ShaderProperties.h"

#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct Registry {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
  std::unordered_map<int, glm::vec4> globals;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

}  // namespace

int ShaderProperties::PropertyToID(const std::string& name) {
  Registry& r = Reg();
  auto it = r.ids.find(name);
  if (it != r.ids.end()) return it->second;
  // The id is the name's position in the list: 0 for the first, then 1. Nothing is removed, so ids
  // stay unique.
  const int id = static_cast<int>(r.names.size());
  r.names.push_back(name);
  r.ids.emplace(name, id);
  return id;
}

void ShaderProperties::SetGlobalVector(const std::string& name, const glm::vec4& value) {
  Reg().globals[PropertyToID(name)] = value;
}

void ShaderProperties::SetGlobalFloat(const std::string& name, float value) {
  SetGlobalVector(name, glm::vec4(value, 0.0f, 0.0f, 0.0f));
}

glm::vec4 ShaderProperties::GetGlobalVector(const std::string& name) {
  const Registry& r = Reg();
  auto it = r.globals.find(PropertyToID(name));
  // An unset global reads as zero.
  return it == r.globals.end() ? glm::vec4(0.0f) : it->second;
}

float ShaderProperties::GetGlobalFloat(const std::string& name) { return GetGlobalVector(name).x; }

}  // namespace engine
