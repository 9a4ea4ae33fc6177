/*
 * Finds overlapping rectangles by sorting them into grid cells. FindPairs converts the boxes to
 * cell ranges, sets aside those spanning too many cells and measures the occupied area. PairByCell
 * then writes one record per covered cell, sorts the records by key with RadixSort and tests boxes
 * within each run of equal keys. Oversized boxes are finally compared with all the others. The
 * member buffers are refilled on each call but keep their capacity, so one instance cannot serve
 * two calls at once.
 */
#include "engine/physics/ContactGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Cell coordinates stay well inside int32 so spans and keys never overflow.
constexpr float CellLimit = 1e9f;
// Digits of 11 bits keep each pass's counters (8 KiB) in the first-level cache.
constexpr int RadixDigitBits = 11;

// Truncation corrected towards minus infinity: std::floor is a library call on baseline x86-64.
int32_t ToCell(float value, float inverseCell) {
  // With cell size 2, -2.5 scales to -1.25, truncates to -1 and is corrected to cell -2.
  float scaled = std::clamp(value * inverseCell, -CellLimit, CellLimit);
  int32_t cell = static_cast<int32_t>(scaled);
  return scaled < static_cast<float>(cell) ? cell - 1 : cell;
}

bool RectsOverlap(const ContactGrid::Box& a, const ContactGrid::Box& b) {
  return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinZ <= b.MaxZ && b.MinZ <= a.MaxZ;
}

}  // namespace

void ContactGrid::FindPairs(const std::vector<Box>& boxes, float cellSize, std::vector<Pair>& out) {
  const size_t n = boxes.size();
  const float inverseCell = 1.0f / cellSize;
  entries.resize(n);
  isOversized.assign(n, 0);
  oversized.clear();
  recordCount = 0;
  // Inverted extremes let the first gridded box set both ends. If all boxes are oversized they
  // stay inverted, and recordCount 0 keeps them from being used.
  gridX0 = gridZ0 = std::numeric_limits<int32_t>::max();
  gridX1 = gridZ1 = std::numeric_limits<int32_t>::min();
  for (size_t i = 0; i < n; ++i) {
    const Box& box = boxes[i];
    // Filled even for oversized boxes, so entries and boxes share indices.
    Entry& range = entries[i];
    range = {box, ToCell(box.MinX, inverseCell), ToCell(box.MinZ, inverseCell), ToCell(box.MaxX, inverseCell),
             ToCell(box.MaxZ, inverseCell)};
    // Cells 0 to 7 are eight and stay on the grid; 0 to 8 are nine and make the box oversized. A
    // gridded box thus adds at most 64 records.
    if (int64_t(range.X1) - range.X0 >= MaxCellsPerAxis || int64_t(range.Z1) - range.Z0 >= MaxCellsPerAxis) {
      isOversized[i] = 1;
      oversized.push_back(static_cast<uint32_t>(i));
      continue;
    }
    recordCount += size_t(range.X1 - range.X0 + 1) * size_t(range.Z1 - range.Z0 + 1);
    gridX0 = std::min(gridX0, range.X0);
    gridZ0 = std::min(gridZ0, range.Z0);
    gridX1 = std::max(gridX1, range.X1);
    gridZ1 = std::max(gridZ1, range.Z1);
  }

  if (recordCount > 1) {
    const uint64_t width = uint64_t(int64_t(gridX1) - gridX0 + 1);
    const uint64_t depth = uint64_t(int64_t(gridZ1) - gridZ0 + 1);
    // The largest narrow key is width * depth - 1. An area of 1000 by 2000 cells fits 32 bits;
    // 100000 by 100000 does not.
    if (width * depth <= std::numeric_limits<uint32_t>::max()) {
      PairByCell(narrow, out);
    } else {
      PairByCell(wide, out);
    }
  }

  for (uint32_t big : oversized) {
    for (uint32_t other = 0; other < n; ++other) {
      // A pair of two oversized boxes is left to the turn of the lower index, so it appears once.
      if (other == big || (isOversized[other] && other < big)) continue;
      if (RectsOverlap(boxes[big], boxes[other])) out.emplace_back(std::min(big, other), std::max(big, other));
    }
  }
}

template <typename Key>
void ContactGrid::PairByCell(Buffers<Key>& buffers, std::vector<Pair>& out) {
  const uint64_t width = uint64_t(int64_t(gridX1) - gridX0 + 1);
  auto keyOf = [&](int32_t x, int32_t z) -> Key {
    uint64_t column = uint64_t(int64_t(x) - gridX0);
    uint64_t row = uint64_t(int64_t(z) - gridZ0);
    if constexpr (sizeof(Key) == sizeof(uint32_t)) {
      return static_cast<Key>(row * width + column);
    } else {
      return (row << 32) | column;
    }
  };
  auto& records = buffers.records;
  records.resize(recordCount);
  size_t next = 0;
  Key maxKey = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (isOversized[i]) continue;
    const Entry& range = entries[i];
    for (int32_t z = range.Z0; z <= range.Z1; ++z) {
      for (int32_t x = range.X0; x <= range.X1; ++x) {
        Key key = keyOf(x, z);
        maxKey = std::max(maxKey, key);
        records[next++] = {key, static_cast<uint32_t>(i)};
      }
    }
  }
  // Sorting stops at the highest bit in use; if all records lie in one cell, maxKey is 0 and no
  // pass runs.
  RadixSort(records, buffers.scratch, static_cast<int>(std::bit_width(maxKey)));

  // Records of one cell are now adjacent. Two boxes share every cell of the overlap of
  // their ranges; the pair is reported only in the overlap's first cell, so once.
  const size_t count = records.size();
  size_t begin = 0;
  while (begin < count) {
    size_t end = begin + 1;
    while (end < count && records[end].CellKey == records[begin].CellKey) ++end;
    if (end - begin > 1) {
      const Key key = records[begin].CellKey;
      // Undoes keyOf. With width 10, gridX0 -3 and gridZ0 5, key 24 is column 4, row 2, hence cell
      // (1, 7).
      int32_t cellX;
      int32_t cellZ;
      if constexpr (sizeof(Key) == sizeof(uint32_t)) {
        cellX = static_cast<int32_t>(int64_t(key % width) + gridX0);
        cellZ = static_cast<int32_t>(int64_t(key / width) + gridZ0);
      } else {
        cellX = static_cast<int32_t>(int64_t(key & 0xFFFFFFFFu) + gridX0);
        cellZ = static_cast<int32_t>(int64_t(key >> 32) + gridZ0);
      }
      for (size_t p = begin; p < end; ++p) {
        const uint32_t a = records[p].BoxIndex;
        const Entry& ra = entries[a];
        for (size_t q = p + 1; q < end; ++q) {
          const uint32_t b = records[q].BoxIndex;
          const Entry& rb = entries[b];
          // Ranges x 0..3 and 2..5, both with z 0..1, share four cells, but only (2, 0) passes.
          if (std::max(ra.X0, rb.X0) != cellX || std::max(ra.Z0, rb.Z0) != cellZ) continue;
          // Sharing a cell does not prove contact, so the real rectangles decide.
          if (!RectsOverlap(ra.Rect, rb.Rect)) continue;
          out.emplace_back(std::min(a, b), std::max(a, b));
        }
      }
    }
    begin = end;
  }
}

template <typename Key>
void ContactGrid::RadixSort(std::vector<Record<Key>>& records, std::vector<Record<Key>>& scratch, int bits) {
  if (bits == 0 || records.size() < 2) return;
  // Least significant digit first; each pass is stable, so the order within a cell stays the
  // order of the boxes, which keeps the output deterministic.
  const int passes = (bits + RadixDigitBits - 1) / RadixDigitBits;
  // Spreads the bits evenly over the passes: 24 bits take 3 passes of 8 bits, so 256 counters
  // instead of 2048.
  const int digitBits = (bits + passes - 1) / passes;
  const size_t buckets = size_t(1) << digitBits;
  const Key mask = static_cast<Key>(buckets - 1);
  scratch.resize(records.size());
  std::vector<uint32_t>& counts = histogram;
  counts.resize(buckets);
  for (int pass = 0; pass < passes; ++pass) {
    const int shift = pass * digitBits;
    std::fill(counts.begin(), counts.end(), 0);
    for (const auto& record : records) ++counts[(record.CellKey >> shift) & mask];
    uint32_t sum = 0;
    // Turns counts into start positions: 3, 0, 2 becomes 0, 3, 3.
    for (uint32_t& c : counts) {
      uint32_t here = c;
      c = sum;
      sum += here;
    }
    for (const auto& record : records) scratch[counts[(record.CellKey >> shift) & mask]++] = record;
    // Swapping after each pass leaves the sorted data in records whether the number of passes is
    // odd or even.
    records.swap(scratch);
  }
}

}  // namespace engine
