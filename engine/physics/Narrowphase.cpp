#include "engine/physics/Narrowphase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
// Below this a direction counts as parallel to a slab or an axis.
constexpr float ParallelEpsilon = 1e-9f;
// Keeps near-parallel edge pairs from producing a false separating axis.
constexpr float SatEpsilon = 1e-6f;
// Golden-section steps when a capsule's segment is outside a box: 40 shrink the
// bracket below 1e-8 of the segment, far finer than a float position.
constexpr int SegmentSearchSteps = 40;

// A ray that grazes a face (running along it) still touches the box.
float GrazeTolerance(float halfExtent) { return 1e-5f * (1.0f + halfExtent); }

float PointSegmentDistanceSquared(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 ab = b - a;
  float lengthSquared = glm::dot(ab, ab);
  float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  glm::vec3 d = p - (a + ab * t);
  return glm::dot(d, d);
}

glm::vec3 ToBoxLocal(const glm::vec3& p, const WorldShape& box) {
  glm::vec3 rel = p - box.Center;
  return glm::vec3(glm::dot(rel, box.Axes[0]), glm::dot(rel, box.Axes[1]), glm::dot(rel, box.Axes[2]));
}

float PointBoxDistanceSquared(const glm::vec3& local, const glm::vec3& half) {
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    float excess = std::abs(local[i]) - half[i];
    if (excess > 0.0f) sum += excess * excess;
  }
  return sum;
}

// Clips the local segment a-b against the box [-half, half].
bool SegmentCrossesBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& half) {
  glm::vec3 d = b - a;
  float tMin = 0.0f;
  float tMax = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < ParallelEpsilon) {
      if (std::abs(a[i]) > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - a[i]) / d[i];
    float t2 = (half[i] - a[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  return true;
}

}  // namespace

bool Narrowphase::Ray(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& unitDirection,
                      float maxDistance, float& distance, glm::vec3& normal) {
  if (shape.Empty) return false;
  if (shape.Kind == ShapeKind::Box) return RayBox(shape, origin, unitDirection, maxDistance, distance, normal);
  return RayRound(shape, origin, unitDirection, maxDistance, distance, normal);
}

bool Narrowphase::Overlap(const WorldShape& a, const WorldShape& b) {
  if (a.Empty || b.Empty) return false;
  if (a.IsRound() && b.IsRound()) return RoundRound(a, b);
  if (a.IsRound()) return RoundBox(a, b);
  if (b.IsRound()) return RoundBox(b, a);
  return BoxBox(a, b);
}

bool Narrowphase::RayBox(const WorldShape& box, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                         float& distance, glm::vec3& normal) {
  glm::vec3 rel = origin - box.Center;
  // An origin inside the box or on its surface (a tower's position on its own bottom face) never
  // hits it: the ray leaves this box, and an entry at distance 0 would hide everything beyond.
  bool inside = true;
  for (int i = 0; i < 3 && inside; ++i) {
    inside = std::abs(glm::dot(rel, box.Axes[i])) <= box.HalfExtents[i] + GrazeTolerance(box.HalfExtents[i]);
  }
  if (inside) return false;
  float tEnter = -Infinity;
  float tExit = Infinity;
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const glm::vec3& axis = box.Axes[i];
    float o = glm::dot(rel, axis);
    float r = glm::dot(dir, axis);
    float h = box.HalfExtents[i];
    if (std::abs(r) < ParallelEpsilon) {
      if (std::abs(o) > h + GrazeTolerance(h)) return false;
      continue;
    }
    // Moving towards +axis the ray enters through the -h face, whose normal is -axis.
    float tNear = (r > 0.0f ? -h - o : h - o) / r;
    float tFar = (r > 0.0f ? h - o : -h - o) / r;
    if (tNear > tEnter) {
      tEnter = tNear;
      enterAxis = i;
      enterSign = r > 0.0f ? -1.0f : 1.0f;
    }
    tExit = std::min(tExit, tFar);
    if (tEnter > tExit) return false;
  }
  // No entering slab, or an entry behind the origin: the box is behind.
  if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;
  distance = tEnter;
  normal = box.Axes[enterAxis] * enterSign;
  return true;
}

bool Narrowphase::RayRound(const WorldShape& round, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                           float& distance, glm::vec3& normal) {
  const glm::vec3& a = round.SegmentA;
  const glm::vec3& b = round.SegmentB;
  const float r = round.Radius;
  if (PointSegmentDistanceSquared(origin, a, b) < r * r) return false;

  // The capsule is the union of two end spheres and a finite cylinder; with the origin
  // outside all three, the first entry into the union is the nearest entry into any.
  float best = Infinity;
  glm::vec3 bestNormal(0.0f);
  auto sphere = [&](const glm::vec3& c) {
    glm::vec3 m = origin - c;
    float bq = glm::dot(m, dir);
    float cq = glm::dot(m, m) - r * r;
    if (cq > 0.0f && bq > 0.0f) return;
    float disc = bq * bq - cq;
    if (disc < 0.0f) return;
    float t = std::max(0.0f, -bq - std::sqrt(disc));
    if (t < best) {
      best = t;
      bestNormal = origin + dir * t - c;
    }
  };
  sphere(a);
  if (a != b) {
    sphere(b);
    glm::vec3 ab = b - a;
    float length = glm::length(ab);
    glm::vec3 u = ab / length;
    glm::vec3 m = origin - a;
    float md = glm::dot(m, u);
    float dd = glm::dot(dir, u);
    glm::vec3 mPerp = m - u * md;
    glm::vec3 dPerp = dir - u * dd;
    float aq = glm::dot(dPerp, dPerp);
    if (aq > ParallelEpsilon) {
      float bq = glm::dot(mPerp, dPerp);
      float cq = glm::dot(mPerp, mPerp) - r * r;
      float disc = bq * bq - aq * cq;
      if (disc >= 0.0f) {
        float t = (-bq - std::sqrt(disc)) / aq;
        float s = md + t * dd;
        if (t >= 0.0f && s >= 0.0f && s <= length && t < best) {
          best = t;
          bestNormal = origin + dir * t - (a + u * s);
        }
      }
    }
  }
  if (best > maxDistance) return false;
  distance = best;
  float len = glm::length(bestNormal);
  normal = len > 0.0f ? bestNormal / len : -dir;
  return true;
}

bool Narrowphase::RoundRound(const WorldShape& a, const WorldShape& b) {
  float reach = a.Radius + b.Radius;
  return SegmentSegmentDistanceSquared(a.SegmentA, a.SegmentB, b.SegmentA, b.SegmentB) <= reach * reach;
}

bool Narrowphase::RoundBox(const WorldShape& round, const WorldShape& box) {
  return SegmentBoxDistanceSquared(round.SegmentA, round.SegmentB, box) <= round.Radius * round.Radius;
}

bool Narrowphase::BoxBox(const WorldShape& a, const WorldShape& b) {
  float rot[3][3];
  float absRot[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      rot[i][j] = glm::dot(a.Axes[i], b.Axes[j]);
      absRot[i][j] = std::abs(rot[i][j]) + SatEpsilon;
    }
  }
  glm::vec3 rel = b.Center - a.Center;
  float t[3] = {glm::dot(rel, a.Axes[0]), glm::dot(rel, a.Axes[1]), glm::dot(rel, a.Axes[2])};
  const glm::vec3& ha = a.HalfExtents;
  const glm::vec3& hb = b.HalfExtents;
  for (int i = 0; i < 3; ++i) {
    float rb = hb[0] * absRot[i][0] + hb[1] * absRot[i][1] + hb[2] * absRot[i][2];
    if (std::abs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * absRot[0][j] + ha[1] * absRot[1][j] + ha[2] * absRot[2][j];
    float dist = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
    if (std::abs(dist) > ra + hb[j]) return false;
  }
  // The nine edge-edge axes a_i x b_j.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3;
    int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3;
      int j2 = (j + 2) % 3;
      float ra = ha[i1] * absRot[i2][j] + ha[i2] * absRot[i1][j];
      float rb = hb[j1] * absRot[i][j2] + hb[j2] * absRot[i][j1];
      float dist = t[i2] * rot[i1][j] - t[i1] * rot[i2][j];
      if (std::abs(dist) > ra + rb) return false;
    }
  }
  return true;
}

float Narrowphase::SegmentSegmentDistanceSquared(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                                 const glm::vec3& q2) {
  constexpr float Epsilon = 1e-12f;
  glm::vec3 d1 = q1 - p1;
  glm::vec3 d2 = q2 - p2;
  glm::vec3 r = p1 - p2;
  float a = glm::dot(d1, d1);
  float e = glm::dot(d2, d2);
  float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= Epsilon && e <= Epsilon) return glm::dot(r, r);
  if (a <= Epsilon) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= Epsilon) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      // Upright capsules are parallel; there the cancellation in denom is pure noise, and
      // starting from s = 0 and clamping still finds the nearest pair.
      s = denom > 1e-6f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

float Narrowphase::SegmentBoxDistanceSquared(const glm::vec3& a, const glm::vec3& b, const WorldShape& box) {
  glm::vec3 la = ToBoxLocal(a, box);
  glm::vec3 lb = ToBoxLocal(b, box);
  const glm::vec3& half = box.HalfExtents;
  if (la == lb) return PointBoxDistanceSquared(la, half);
  if (SegmentCrossesBox(la, lb, half)) return 0.0f;
  // The squared distance to a convex set along a segment is convex, so a golden-section
  // search over the segment parameter finds its minimum.
  auto at = [&](float t) { return PointBoxDistanceSquared(la + (lb - la) * t, half); };
  constexpr float InvPhi = 0.6180339887f;
  float lo = 0.0f;
  float hi = 1.0f;
  float x1 = hi - InvPhi * (hi - lo);
  float x2 = lo + InvPhi * (hi - lo);
  float f1 = at(x1);
  float f2 = at(x2);
  for (int i = 0; i < SegmentSearchSteps; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - InvPhi * (hi - lo);
      f1 = at(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + InvPhi * (hi - lo);
      f2 = at(x2);
    }
  }
  return std::min({f1, f2, at(0.0f), at(1.0f)});
}

}  // namespace engine
