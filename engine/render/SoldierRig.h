// SoldierRig: the procedural skeleton every soldier part is built on. The
// mesh library tags each vertex with a bone; the vertex-animation baker and
// the CPU animator of the menu's showcase soldier pose the bones through the
// clips "Idle", "Move", "Attack" and "Die" of each arms set and move every
// vertex rigidly with its bone.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <string>

namespace engine {

class Mesh;

class SoldierRig {
public:
  enum BoneId {
    Root = 0,
    Body,
    Head,
    ArmL,
    ArmR,
    LegL,
    LegR,
    Horse,
    HorseHead,
    HorseLegFL,
    HorseLegFR,
    HorseLegBL,
    HorseLegBR,
    BoneCount
  };
  // The arms sets, numbered as the clip sets of the baked data.
  enum Arms { Infantry = 0, Pikeman = 1, Cavalry = 2 };

  // Where each bone turns, in the model's rest space.
  static glm::vec3 Pivot(int bone);

  // A rigid motion per bone: rest-space vertex -> posed vertex = rotation * v + translation.
  struct BoneMotion {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 translation{0.0f};
  };
  using Pose = std::array<BoneMotion, BoneCount>;

  // The pose of clip `clip` of arms set `arms` at `phase` (0 to 1 through the clip); unknown clips give the rest pose.
  static Pose Evaluate(int arms, const std::string& clip, float phase);
  // Writes `rest` posed into `posed` (same vertex count).
  static void Apply(const Pose& pose, const Mesh& rest, Mesh& posed);

  // Height at which a mounted rider sits above the ground model.
  static constexpr float SeatHeight = 0.2f;
};

}  // namespace engine
