#include "engine/physics/ContactGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cell coordinates stay well inside int32 so spans and hashes never overflow.
constexpr float CellLimit = 1e9f;

int32_t ToCell(float value, float inverseCell) {
  return static_cast<int32_t>(std::clamp(std::floor(value * inverseCell), -CellLimit, CellLimit));
}

bool RectsOverlap(const ContactGrid::Box& a, const ContactGrid::Box& b) {
  return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinZ <= b.MaxZ && b.MinZ <= a.MaxZ;
}

}  // namespace

uint32_t ContactGrid::HashCell(int32_t x, int32_t z) {
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

void ContactGrid::FindPairs(const std::vector<Box>& boxes, float cellSize, std::vector<Pair>& out) {
  const size_t n = boxes.size();
  const float inverseCell = 1.0f / cellSize;
  ranges.resize(n);
  isOversized.assign(n, 0);
  oversized.clear();
  records.clear();
  for (size_t i = 0; i < n; ++i) {
    const Box& box = boxes[i];
    int32_t x0 = ToCell(box.MinX, inverseCell);
    int32_t z0 = ToCell(box.MinZ, inverseCell);
    int32_t x1 = ToCell(box.MaxX, inverseCell);
    int32_t z1 = ToCell(box.MaxZ, inverseCell);
    ranges[i] = {x0, z0};
    if (int64_t(x1) - x0 >= MaxCellsPerAxis || int64_t(z1) - z0 >= MaxCellsPerAxis) {
      isOversized[i] = 1;
      oversized.push_back(static_cast<uint32_t>(i));
      continue;
    }
    for (int32_t z = z0; z <= z1; ++z) {
      for (int32_t x = x0; x <= x1; ++x) records.push_back({static_cast<uint32_t>(i), x, z});
    }
  }

  // Counting sort of the records into hash buckets; about two buckets per record keeps
  // unrelated cells from sharing one.
  size_t bucketCount = 16;
  while (bucketCount < records.size() * 2) bucketCount <<= 1;
  const uint32_t mask = static_cast<uint32_t>(bucketCount - 1);
  bucketStart.assign(bucketCount + 1, 0);
  recordBucket.resize(records.size());
  for (size_t r = 0; r < records.size(); ++r) {
    uint32_t bucket = HashCell(records[r].X, records[r].Z) & mask;
    recordBucket[r] = bucket;
    ++bucketStart[bucket + 1];
  }
  for (size_t b = 0; b < bucketCount; ++b) bucketStart[b + 1] += bucketStart[b];
  sorted.resize(records.size());
  // bucketStart[b] serves as the fill cursor of bucket b, leaving it at the bucket's end.
  for (size_t r = 0; r < records.size(); ++r) sorted[bucketStart[recordBucket[r]]++] = records[r];

  uint32_t begin = 0;
  for (size_t b = 0; b < bucketCount; ++b) {
    const uint32_t end = bucketStart[b];
    for (uint32_t p = begin; p < end; ++p) {
      const Record& ra = sorted[p];
      for (uint32_t q = p + 1; q < end; ++q) {
        const Record& rb = sorted[q];
        if (ra.X != rb.X || ra.Z != rb.Z) continue;  // another cell hashed into this bucket
        // Two boxes share every cell of the overlap of their ranges; the pair is reported
        // only in the overlap's first cell, so once.
        const CellRange& ca = ranges[ra.BoxIndex];
        const CellRange& cb = ranges[rb.BoxIndex];
        if (std::max(ca.X0, cb.X0) != ra.X || std::max(ca.Z0, cb.Z0) != ra.Z) continue;
        if (!RectsOverlap(boxes[ra.BoxIndex], boxes[rb.BoxIndex])) continue;
        out.emplace_back(std::min(ra.BoxIndex, rb.BoxIndex), std::max(ra.BoxIndex, rb.BoxIndex));
      }
    }
    begin = end;
  }

  for (uint32_t big : oversized) {
    for (uint32_t other = 0; other < n; ++other) {
      if (other == big || (isOversized[other] && other < big)) continue;
      if (RectsOverlap(boxes[big], boxes[other])) out.emplace_back(std::min(big, other), std::max(big, other));
    }
  }
}

}  // namespace engine
