/*
 * Samples a soldier's bone motions at every clip frame and packs them as 16-bit values split over
 * two byte images. Layout assigns frame ranges to the clips of each arms type, Bake evaluates the
 * poses and writes one row per frame with two texels per bone, and Decode reads one bone of one
 * frame back. Translations are stored as fractions of a range, so they can only be decoded with
 * the positionMin and positionMax of the same Result.
 */
#include "engine/render/VatBaker.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int TexelsPerBone = 2;
constexpr float Full16 = 65535.0f;
constexpr float RangePadding = 0.05f;

struct ClipLength {
  const char* name;
  bool loop;
  int frames;
};

// Frames per clip at 30 per second.
constexpr ClipLength Lengths[] = {{"Idle", true, 30}, {"Move", true, 20}, {"Attack", false, 24}, {"Die", false, 30}};

// Spreads one value over both images: 0.5 becomes 32768, stored as 128 in high and 0 in low. Input
// outside 0 to 1 is clamped.
void Store(std::vector<uint8_t>& high, std::vector<uint8_t>& low, size_t at, float unit) {
  const auto value = static_cast<uint16_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * Full16));
  high[at] = static_cast<uint8_t>(value >> 8);
  low[at] = static_cast<uint8_t>(value & 0xFF);
}

float Load(const std::vector<uint8_t>& high, const std::vector<uint8_t>& low, size_t at) {
  return static_cast<float>((high[at] << 8) | low[at]) / Full16;
}

}  // namespace

std::vector<VatBaker::ArmsSet> VatBaker::Layout() {
  std::vector<ArmsSet> sets;
  int frame = 0;
  for (int arms : {SoldierRig::Infantry, SoldierRig::Pikeman, SoldierRig::Cavalry}) {
    ArmsSet set{arms, {}};
    for (const ClipLength& length : Lengths) {
      // `last` is inclusive. Idle takes frames 0 to 30, 31 is spare and Move starts at 32; each
      // arms type uses 112 rows, 336 for all three.
      set.clips.push_back({length.name, length.loop, frame, frame + length.frames});
      // One spare frame between clips keeps interpolation from blending two clips.
      frame += length.frames + 2;
    }
    sets.push_back(set);
  }
  return sets;
}

VatBaker::Result VatBaker::Bake(const std::vector<ArmsSet>& sets) {
  Result result;
  result.sets = sets;
  int frames = 0;
  for (const ArmsSet& set : sets) {
    // One past the spare row that follows the clip, since this is a count and not an index.
    for (const Clip& clip : set.clips) frames = std::max(frames, clip.last + 2);
  }
  result.width = SoldierRig::BoneCount * TexelsPerBone;
  result.height = frames;
  std::vector<SoldierRig::Pose> poses(static_cast<size_t>(frames));
  for (const ArmsSet& set : sets) {
    for (const Clip& clip : set.clips) {
      const int span = std::max(1, clip.last - clip.first);
      for (int f = clip.first; f <= clip.last + 1 && f < frames; ++f) {
        // The clamp makes the spare row at last + 1 repeat the final pose, so blending just past
        // the end stays within the clip. The minimum span of 1 avoids dividing by zero for a clip
        // of one frame.
        const float phase = std::min(1.0f, static_cast<float>(f - clip.first) / static_cast<float>(span));
        poses[static_cast<size_t>(f)] = SoldierRig::Evaluate(set.arms, clip.name, phase);
      }
    }
  }
  // One range serves all three axes and every clip. Starting at 0 keeps zero inside it, and the
  // padding makes it at least 0.1 wide, so the division by range below is always defined.
  float lo = 0.0f;
  float hi = 0.0f;
  for (const auto& pose : poses) {
    for (const auto& motion : pose) {
      for (int axis = 0; axis < 3; ++axis) {
        lo = std::min(lo, motion.translation[axis]);
        hi = std::max(hi, motion.translation[axis]);
      }
    }
  }
  result.positionMin = lo - RangePadding;
  result.positionMax = hi + RangePadding;
  const float range = result.positionMax - result.positionMin;
  const size_t bytes = static_cast<size_t>(result.width) * static_cast<size_t>(frames) * 4;
  result.high.assign(bytes, 0);
  result.low.assign(bytes, 0);
  for (int f = 0; f < frames; ++f) {
    for (int bone = 0; bone < SoldierRig::BoneCount; ++bone) {
      const auto& motion = poses[static_cast<size_t>(f)][static_cast<size_t>(bone)];
      const size_t row = static_cast<size_t>(f) * static_cast<size_t>(result.width);
      const size_t move = (row + static_cast<size_t>(bone * TexelsPerBone)) * 4;
      // A bone's first texel holds its translation and the next its rotation: in row 0, bone 3 has
      // them at bytes 24 and 28.
      const size_t turn = move + 4;
      for (int axis = 0; axis < 3; ++axis) {
        Store(result.high, result.low, move + static_cast<size_t>(axis),
              (motion.translation[axis] - result.positionMin) / range);
      }
      Store(result.high, result.low, move + 3, 1.0f);
      // Unit length keeps every component within -1 to 1, which parts[c] * 0.5 + 0.5 maps onto the
      // 0 to 1 that Store accepts.
      const glm::quat q = glm::normalize(motion.rotation);
      const float parts[4] = {q.x, q.y, q.z, q.w};
      for (int c = 0; c < 4; ++c) Store(result.high, result.low, turn + static_cast<size_t>(c), parts[c] * 0.5f + 0.5f);
    }
  }
  return result;
}

// Expects a bone below BoneCount and a frame below baked.height, as both go straight into the byte
// offset.
SoldierRig::BoneMotion VatBaker::Decode(const Result& baked, int bone, int frame) {
  const size_t row = static_cast<size_t>(frame) * static_cast<size_t>(baked.width);
  const size_t move = (row + static_cast<size_t>(bone * TexelsPerBone)) * 4;
  const size_t turn = move + 4;
  SoldierRig::BoneMotion motion;
  for (int axis = 0; axis < 3; ++axis) {
    motion.translation[axis] = baked.positionMin + (baked.positionMax - baked.positionMin) *
                                                       Load(baked.high, baked.low, move + static_cast<size_t>(axis));
  }
  const float x = Load(baked.high, baked.low, turn) * 2.0f - 1.0f;
  const float y = Load(baked.high, baked.low, turn + 1) * 2.0f - 1.0f;
  const float z = Load(baked.high, baked.low, turn + 2) * 2.0f - 1.0f;
  const float w = Load(baked.high, baked.low, turn + 3) * 2.0f - 1.0f;
  // The texel holds x, y, z, w but the glm constructor takes w first. Normalising again removes
  // the small length error left by rounding to 16 bits.
  motion.rotation = glm::normalize(glm::quat(w, x, y, z));
  return motion;
}

}  // namespace engine
