// ShaderProperties: shader property names to small integer ids, and the global
// shader value table ("_VertexPosOffset" and friends) every draw reads. Game
// code sets globals by name; the render device uploads them once per frame.
#pragma once

#include <glm/glm.hpp>

#include <string>

namespace engine {

class ShaderProperties {
public:
  // The same name always gives the same id for the whole run.
  static int PropertyToID(const std::string& name);

  static void SetGlobalVector(const std::string& name, const glm::vec4& value);
  static void SetGlobalFloat(const std::string& name, float value);
  static glm::vec4 GetGlobalVector(const std::string& name);
  static float GetGlobalFloat(const std::string& name);
};

}  // namespace engine
