// ContactGrid: the broadphase. A uniform grid on the ground plane (x, z): each
// box is listed under every cell it covers, the list is radix-sorted by cell,
// and boxes sharing a cell are paired, each pair once, in time linear in the
// number of boxes. The PhysicsSystem owns one and reuses its buffers.
#pragma once

#include <cstddef>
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
  // A box with the cells it covers: 32 bytes, so a pair test touches one cache line per box.
  struct Entry {
    Box Rect;
    int32_t X0, Z0, X1, Z1;
  };
  template <typename Key>
  struct Record {
    Key CellKey;
    uint32_t BoxIndex;
  };
  template <typename Key>
  struct Buffers {
    std::vector<Record<Key>> records;
    std::vector<Record<Key>> scratch;
  };

  // The cell index, row by row over the occupied area: 32 bits when it fits, else 64.
  template <typename Key>
  void PairByCell(Buffers<Key>& buffers, std::vector<Pair>& out);
  template <typename Key>
  void RadixSort(std::vector<Record<Key>>& records, std::vector<Record<Key>>& scratch, int bits);

  std::vector<Entry> entries;
  std::vector<uint32_t> oversized;
  std::vector<uint8_t> isOversized;
  Buffers<uint32_t> narrow;
  Buffers<uint64_t> wide;
  std::vector<uint32_t> histogram;
  size_t recordCount = 0;
  int32_t gridX0 = 0, gridZ0 = 0, gridX1 = 0, gridZ1 = 0;
};

}  // namespace engine
