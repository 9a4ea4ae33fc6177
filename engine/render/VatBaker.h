// VatBaker: bakes the soldier rig's clips into vertex-animation textures.
// Each texel row is one frame; each bone takes two texels (its translation
// and its rotation), every channel a 16-bit number split into a high-byte
// texture (PosTex0) and a low-byte texture (PosTex1). The tool writes the
// result into the RoleGPUAnima bundle; the vertex shader reads it back.
#pragma once

#include "engine/render/SoldierRig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class VatBaker {
public:
  struct Clip {
    std::string name;
    bool loop;
    int first;  // frame range, both ends baked
    int last;
  };
  struct ArmsSet {
    int arms;
    std::vector<Clip> clips;
  };
  struct Result {
    int width = 0;
    int height = 0;  // frames
    float positionMin = 0.0f;
    float positionMax = 0.0f;
    std::vector<uint8_t> high;  // RGBA
    std::vector<uint8_t> low;
    std::vector<ArmsSet> sets;
  };

  static constexpr float FrameRate = 30.0f;

  // Clips "Idle", "Move", "Attack", "Die" of every arms set, laid out one after another.
  static std::vector<ArmsSet> Layout();
  static Result Bake(const std::vector<ArmsSet>& sets);
  // What the shader reads for `bone` at whole frame `frame`.
  static SoldierRig::BoneMotion Decode(const Result& baked, int bone, int frame);
};

}  // namespace engine
