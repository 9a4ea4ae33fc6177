/*
 * Keeps a collider's world-space shape current, casts rays against it and ties registration to the
 * component's life cycle. GetWorldShape asks the subclass for its parameters and rebuilds the
 * cached shape when something differs; Raycast works on that same shape. OnEnable registers with
 * the world's physics system, while disabling, destruction and the destructor all go through
 * Unregister. DecomposeBasis and SetRoundShape are there for BuildWorldShape overrides.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Object.h"
#include "engine/physics/Narrowphase.h"
#include "engine/physics/PhysicsSystem.h"

#include <atomic>
#include <cmath>

namespace engine {
namespace {

// Ids start at 1. Relaxed order is enough because only uniqueness matters, not ordering against
// other memory.
uint64_t NextInstanceId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Collider::Collider() : instanceId(NextInstanceId()) {}

// A copy is a new collider: its own id, no registration and no cached shape.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center), instanceId(NextInstanceId()) {}

// The derived part is already gone here, so nothing on this path may call Kind, ShapeParams or
// BuildWorldShape.
Collider::~Collider() { Unregister(); }

// The reference points at the cache itself, so a later call after a move or edit overwrites what
// the caller holds.
const WorldShape& Collider::GetWorldShape() const {
  const Transform& transform = GetTransform();
  glm::vec4 params = ShapeParams();
  if (cachedVersion != transform.Version() || cachedCenter != center || cachedParams != params) {
    BuildWorldShape(transform.LocalToWorld(), cache);
    cachedVersion = transform.Version();
    cachedCenter = center;
    cachedParams = params;
  }
  return cache;
}

bool Collider::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit) const {
  float length = glm::length(direction);
  // The negated comparison also rejects a NaN length. An infinite maxDistance is accepted.
  if (!(length > 0.0f) || !IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) {
    return false;
  }
  // Normalising makes distances world units: direction (0, 0, 2) with maxDistance 10 reaches 10
  // units, not 20.
  glm::vec3 unit = direction / length;
  float distance = 0.0f;
  glm::vec3 normal(0.0f);
  if (!Narrowphase::Ray(GetWorldShape(), origin, unit, maxDistance, distance, normal)) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.distance = distance;
  hit.point = origin + unit * distance;
  hit.normal = normal;
  return true;
}

void Collider::OnEnable() {
  if (system) return;
  PhysicsSystem::Get(GetObject().GetWorld()).Register(*this);
}

void Collider::OnDisable() { Unregister(); }

void Collider::OnDestroy() { Unregister(); }

void Collider::Unregister() {
  if (system) system->Unregister(*this);
}

void Collider::DecomposeBasis(const glm::mat4& localToWorld, glm::mat3& axes, glm::vec3& lengths) {
  glm::mat3 basis(localToWorld);
  for (int i = 0; i < 3; ++i) lengths[i] = glm::length(basis[i]);
  // Gram-Schmidt from the longest column keeps the best-defined direction exact.
  int first = 0;
  for (int i = 1; i < 3; ++i) {
    if (lengths[i] > lengths[first]) first = i;
  }
  int second = (first + 1) % 3;
  int third = (first + 2) % 3;
  const glm::mat3 identity(1.0f);
  glm::vec3 u = lengths[first] > 0.0f ? basis[first] / lengths[first] : identity[first];
  glm::vec3 v = basis[second] - u * glm::dot(basis[second], u);
  float vLength = glm::length(v);
  // The limit grows with the column: 1e-6 up to length 1, 1e-4 at length 100.
  if (!(vLength > 1e-6f * std::max(1.0f, lengths[second]))) {
    // Collapsed column: any direction perpendicular to u will do.
    v = std::abs(u.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // The 0.9 test picked an axis well away from u, so at least about 0.43 of its length survives
    // this projection.
    v -= u * glm::dot(v, u);
    vLength = glm::length(v);
  }
  v /= vLength;
  glm::vec3 w = glm::cross(u, v);
  // Keep the third axis on the side its column points to; boxes are symmetric, this only
  // keeps reported normals in the expected direction.
  if (glm::dot(w, basis[third]) < 0.0f) w = -w;
  // Results return to their original slots, so axes[i] still belongs to lengths[i].
  axes[first] = u;
  axes[second] = v;
  axes[third] = w;
}

// Kind and HalfExtents are left to the caller. Equal end points describe a sphere.
void Collider::SetRoundShape(WorldShape& out, const glm::vec3& a, const glm::vec3& b, float radius) {
  out.SegmentA = a;
  out.SegmentB = b;
  out.Center = (a + b) * 0.5f;
  out.Radius = radius;
  out.Empty = !(radius > 0.0f) || !IsFinite(a) || !IsFinite(b);
  out.WorldBounds.Min = glm::min(a, b) - glm::vec3(radius);
  out.WorldBounds.Max = glm::max(a, b) + glm::vec3(radius);
}

}  // namespace engine
