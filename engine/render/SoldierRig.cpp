/*
 * Poses the skeleton by formula instead of stored keyframes. Evaluate picks a clip function, which
 * writes local joint turns and lifts into a Joints, and then chains these from parent to child
 * into one rigid motion per bone. Apply moves each vertex by the motion of its bone. The chaining
 * depends on every parent having a lower BoneId than its children, and nothing is remembered
 * between calls, so the same arguments give the same pose.
 */
#include "engine/render/SoldierRig.h"

#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace engine {
namespace {

constexpr float Tau = glm::two_pi<float>();

// Legs hang from the root, so a leaning body leaves them in place. The rider does not hang from
// the horse either: its clips must move both. -1 means no parent.
int ParentOf(int bone) {
  switch (bone) {
    case SoldierRig::Body:
    case SoldierRig::LegL:
    case SoldierRig::LegR:
    case SoldierRig::Horse: return SoldierRig::Root;
    case SoldierRig::Head:
    case SoldierRig::ArmL:
    case SoldierRig::ArmR: return SoldierRig::Body;
    case SoldierRig::HorseHead:
    case SoldierRig::HorseLegFL:
    case SoldierRig::HorseLegFR:
    case SoldierRig::HorseLegBL:
    case SoldierRig::HorseLegBR: return SoldierRig::Horse;
    default: return -1;
  }
}

// A positive angle tips what stands upright towards +z, the front, and swings what hangs down to
// the back. Hence negative turns raise an arm forward, and a positive body turn leans into the
// step.
glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// Local joint turns and the root's lift for one moment of a clip.
struct Joints {
  // Turns relative to the parent bone; a bone that a clip does not mention keeps its rest turn.
  std::array<glm::quat, SoldierRig::BoneCount> turn;
  // Moves the body and both legs; head and arms inherit it from the body.
  glm::vec3 riderLift{0.0f};
  glm::vec3 horseLift{0.0f};
  // Fills in the identity, w first, because a default glm quaternion may hold no set value.
  Joints() { turn.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
};

void Idle(int arms, float phase, Joints& j) {
  const float breathe = std::sin(phase * Tau);
  j.turn[SoldierRig::ArmL] = AboutX(4.0f * breathe);
  j.turn[SoldierRig::ArmR] = AboutX(-4.0f * breathe);
  // Runs at half the rate, so over the clip the head tips to 3 degrees at phase 0.5 and comes back
  // to 0, always to one side.
  j.turn[SoldierRig::Head] = AboutZ(3.0f * std::sin(phase * Tau * 0.5f));
  // Must follow the general arm turn, which it overwrites to hold the pike arm raised.
  if (arms == SoldierRig::Pikeman) j.turn[SoldierRig::ArmR] = AboutX(-35.0f - 3.0f * breathe);
  j.riderLift.y = 0.004f * breathe;
  j.turn[SoldierRig::HorseHead] = AboutX(5.0f * breathe);
}

void Move(int arms, float phase, Joints& j) {
  const float swing = std::sin(phase * Tau);
  // The absolute value gives two bounces per cycle: 1 at phase 0 and 0.5 as the legs pass, 0 at
  // phase 0.25 when they are furthest apart.
  const float bob = std::abs(std::cos(phase * Tau));
  if (arms == SoldierRig::Cavalry) {
    // Diagonal legs swing together, as in a trot.
    j.turn[SoldierRig::HorseLegFL] = AboutX(35.0f * swing);
    j.turn[SoldierRig::HorseLegBR] = AboutX(35.0f * swing);
    j.turn[SoldierRig::HorseLegFR] = AboutX(-35.0f * swing);
    j.turn[SoldierRig::HorseLegBL] = AboutX(-35.0f * swing);
    j.turn[SoldierRig::Horse] = AboutX(4.0f * swing);
    // Adds to the horse's own 4 degrees, so the head ends up nodding 4 degrees the other way.
    j.turn[SoldierRig::HorseHead] = AboutX(-8.0f * swing);
    j.horseLift.y = 0.02f * bob;
    j.riderLift.y = 0.03f * bob;
    j.turn[SoldierRig::ArmR] = AboutX(-40.0f + 10.0f * swing);
    // Opposite turns spread the rider's legs outward, astride the horse.
    j.turn[SoldierRig::LegL] = AboutZ(-30.0f);
    j.turn[SoldierRig::LegR] = AboutZ(30.0f);
    return;
  }
  j.turn[SoldierRig::LegL] = AboutX(32.0f * swing);
  j.turn[SoldierRig::LegR] = AboutX(-32.0f * swing);
  j.turn[SoldierRig::ArmL] = AboutX(-28.0f * swing);
  j.turn[SoldierRig::ArmR] = arms == SoldierRig::Pikeman ? AboutX(-40.0f) : AboutX(28.0f * swing);
  j.turn[SoldierRig::Body] = AboutX(6.0f);
  j.riderLift.y = 0.015f * bob;
}

void Attack(int arms, float phase, Joints& j) {
  // Wind up over the first 40 %, strike until 60 %, recover after.
  const float wind = phase < 0.4f ? phase / 0.4f : (phase < 0.6f ? 1.0f - (phase - 0.4f) / 0.2f : 0.0f);
  // Wind falls as strike rises: at phase 0.5 both are 0.5, at 0.6 they are 0 and 1, at 0.8 they
  // are 0 and 0.5. Both are 0 at either end of the clip.
  const float strike = phase < 0.4f ? 0.0f : (phase < 0.6f ? (phase - 0.4f) / 0.2f : 1.0f - (phase - 0.6f) / 0.4f);
  if (arms == SoldierRig::Pikeman) {
    j.turn[SoldierRig::ArmR] = AboutX(-80.0f + 20.0f * wind);
    j.turn[SoldierRig::ArmL] = AboutX(-60.0f);
    j.turn[SoldierRig::Body] = AboutX(-6.0f * wind + 14.0f * strike);
    j.riderLift.z = -0.03f * wind + 0.07f * strike;
    return;
  }
  // The arm goes from 0 to -150 degrees at phase 0.4, sweeps to -60 at 0.6 and returns to 0.
  j.turn[SoldierRig::ArmR] = AboutX(-150.0f * wind - 60.0f * strike);
  j.turn[SoldierRig::ArmL] = AboutX(-40.0f);
  // The product applies the twist about y first and the lean second. The body leans back 8 degrees
  // while winding up and 16 forward at the strike.
  j.turn[SoldierRig::Body] = AboutX(-8.0f * wind + 16.0f * strike) *
                             glm::angleAxis(glm::radians(20.0f * wind - 20.0f * strike), glm::vec3(0, 1, 0));
  if (arms == SoldierRig::Cavalry) {
    j.turn[SoldierRig::LegL] = AboutZ(-30.0f);
    j.turn[SoldierRig::LegR] = AboutZ(30.0f);
    j.turn[SoldierRig::HorseHead] = AboutX(-10.0f * strike);
  }
}

void Die(int arms, float phase, Joints& j) {
  // Reaches 1 at phase 0.625, after which the body lies still for the rest of the clip.
  const float fall = std::min(1.0f, phase * 1.6f);
  // Smooths the start and end of the fall: a fall of 0.4 becomes 0.352, while 0, 0.5 and 1 stay as
  // they are.
  const float eased = fall * fall * (3.0f - 2.0f * fall);
  j.turn[SoldierRig::Body] = AboutX(-80.0f * eased);
  j.turn[SoldierRig::ArmL] = AboutX(-100.0f * eased);
  j.turn[SoldierRig::ArmR] = AboutX(-110.0f * eased);
  j.turn[SoldierRig::Head] = AboutX(-20.0f * eased);
  j.riderLift.y = -0.16f * eased;
  j.riderLift.z = -0.08f * eased;
  if (arms == SoldierRig::Cavalry) {
    // The horse rolls its back towards -x while the rider, who does not inherit that roll, is
    // shifted to +x below.
    j.turn[SoldierRig::Horse] = AboutZ(75.0f * eased);
    j.turn[SoldierRig::LegL] = AboutZ(-30.0f);
    j.turn[SoldierRig::LegR] = AboutZ(30.0f);
    j.horseLift.y = -0.05f * eased;
    j.riderLift.x = 0.2f * eased;
  }
}

}  // namespace

// These points must agree with the boxes in SoldierMeshes.cpp; Horse there even reads its leg
// positions from here. The root and unknown numbers turn about the origin.
glm::vec3 SoldierRig::Pivot(int bone) {
  switch (bone) {
    case Body: return {0.0f, 0.2f, 0.0f};
    case Head: return {0.0f, 0.36f, 0.0f};
    case ArmL: return {-0.09f, 0.33f, 0.0f};
    case ArmR: return {0.09f, 0.33f, 0.0f};
    case LegL: return {-0.04f, 0.19f, 0.0f};
    case LegR: return {0.04f, 0.19f, 0.0f};
    case Horse: return {0.0f, 0.25f, 0.0f};
    case HorseHead: return {0.0f, 0.3f, 0.17f};
    case HorseLegFL: return {-0.06f, 0.2f, 0.13f};
    case HorseLegFR: return {0.06f, 0.2f, 0.13f};
    case HorseLegBL: return {-0.06f, 0.2f, -0.13f};
    case HorseLegBR: return {0.06f, 0.2f, -0.13f};
    default: return {0.0f, 0.0f, 0.0f};
  }
}

SoldierRig::Pose SoldierRig::Evaluate(int arms, const std::string& clip, float phase) {
  Joints joints;
  // Negative phases become 0. The divisor just over 1 lets phase 1 through as the clip's last
  // moment instead of wrapping it to the first; 1.5 becomes 0.4999.
  phase = std::fmod(std::max(phase, 0.0f), 1.0001f);
  if (clip == "Idle") {
    Idle(arms, phase, joints);
  } else if (clip == "Move") {
    Move(arms, phase, joints);
  } else if (clip == "Attack") {
    Attack(arms, phase, joints);
  } else if (clip == "Die") {
    Die(arms, phase, joints);
  }
  // Every rider bone is lifted onto the saddle for the mounted set.
  glm::vec3 riderOffset = joints.riderLift;
  if (arms == Cavalry) riderOffset.y += SeatHeight;
  Pose pose;
  // Parents come before children in the bone order, so one pass composes the chain.
  for (int bone = 0; bone < BoneCount; ++bone) {
    const glm::vec3 pivot = Pivot(bone);
    BoneMotion local;
    local.rotation = joints.turn[static_cast<size_t>(bone)];
    // Turning about a pivot: the pivot itself maps to rotation * pivot + pivot - rotation * pivot,
    // which is where it was.
    local.translation = pivot - local.rotation * pivot;
    // Head and arms are left out because they get the offset through the body; adding it here
    // would lift them twice.
    if (bone == LegL || bone == LegR || bone == Body) local.translation += riderOffset;
    if (bone == Horse) local.translation += joints.horseLift;
    const int parent = ParentOf(bone);
    if (parent < 0) {
      pose[static_cast<size_t>(bone)] = local;
      continue;
    }
    const BoneMotion& up = pose[static_cast<size_t>(parent)];
    BoneMotion world;
    world.rotation = up.rotation * local.rotation;
    // Applies the local motion first and the parent's after it, folded into a single rotation and
    // translation.
    world.translation = up.rotation * local.translation + up.translation;
    pose[static_cast<size_t>(bone)] = world;
  }
  return pose;
}

void SoldierRig::Apply(const Pose& pose, const Mesh& rest, Mesh& posed) {
  posed.vertices.resize(rest.vertices.size());
  for (size_t i = 0; i < rest.vertices.size(); ++i) {
    const MeshVertex& v = rest.vertices[i];
    // Bone numbers are stored as floats in the vertex, so they are rounded. Numbers outside the
    // rig use the root, which no clip moves.
    int bone = static_cast<int>(std::lround(v.bone));
    if (bone < 0 || bone >= BoneCount) bone = Root;
    const BoneMotion& m = pose[static_cast<size_t>(bone)];
    MeshVertex& out = posed.vertices[i];
    // Copies the fields that posing does not touch before position and normal are overwritten.
    out = v;
    out.position = m.rotation * v.position + m.translation;
    out.normal = m.rotation * v.normal;
  }
  posed.MarkChanged();
}

}  // namespace engine
