// ContactGrid: the broadphase. A uniform grid on the ground plane (x, z),
// hashed into a table rebuilt every fixed step, that yields every pair of
// rectangles that overlap, each once, in time linear in the number of boxes.
// The PhysicsSystem owns one and reuses its buffers between steps.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class ContactGrid {
public:
  struct Box {
    float MinX, MinZ, MaxX, MaxZ;
  };
  using Pair = std::pair<uint32_t, uint32_t>;

  // Boxes wider than this many cells on an axis are tested against all others instead.
  static constexpr int MaxCellsPerAxis = 8;

  // Appends to `out` the index pairs (lower index first) of boxes whose rectangles overlap
  // (touching counts). Boxes must be finite; cellSize must be positive.
  void FindPairs(const std::vector<Box>& boxes, float cellSize, std::vector<Pair>& out);

private:
  struct Record {
    uint32_t BoxIndex;
    int32_t X, Z;
  };
  struct CellRange {
    int32_t X0, Z0;
  };

  static uint32_t HashCell(int32_t x, int32_t z);

  std::vector<CellRange> ranges;
  std::vector<Record> records;
  std::vector<Record> sorted;
  std::vector<uint32_t> recordBucket;
  std::vector<uint32_t> bucketStart;
  std::vector<uint32_t> oversized;
  std::vector<uint8_t> isOversized;
};

}  // namespace engine
