// TextureLibrary: the procedural textures by name: "quan" (the ring marker
// sprite), "LineArrow" (the connection lines' repeating chevrons), "Particle"
// (a soft round dot), "Spark" (a four-point star) and "White". Made on first
// use and shared.
#pragma once

#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class TextureLibrary {
public:
  static TextureLibrary& Instance();
  // Null for an unknown name.
  std::shared_ptr<Texture> Get(const std::string& name);

private:
  std::map<std::string, std::shared_ptr<Texture>> built;
};

}  // namespace engine
