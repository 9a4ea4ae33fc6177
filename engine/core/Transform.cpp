/*
 * Local position, rotation and scale are what is stored; world values are derived from them
 * through the parent chain. The world setters convert into the parent's space and pass through the
 * local setters, which end in Invalidate and so mark the whole subtree dirty. LocalToWorld then
 * rebuilds a matrix on its next read. SetParent keeps the parent pointer and the parent's child
 * list in step.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  // Rotation order Z, then X, then Y, as the level data and camera presets assume.
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Inverse of Y * X * Z: m = Ry Rx Rz.
  float sx = -m[2][1];
  // Rounding can push the value slightly past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  // Near x = 90 or -90 degrees cos x vanishes, and y and z turn about the same axis. The else
  // branch gives the whole turn to y: x = 90, y = 50, z = 20 comes back as 90, 30, 0.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0.0f) deg[i] += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which becomes 0 here, so
    // results stay in [0, 360).
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation); }

void Transform::SetLocalPosition(const glm::vec3& value) {
  localPosition = value;
  Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& value) {
  localRotation = value;
  Invalidate();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

void Transform::SetLocalScale(const glm::vec3& value) {
  localScale = value;
  Invalidate();
}

glm::mat4 Transform::ComposeLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  // Composed directly: the rotation's columns scaled, the translation as the last column.
  glm::mat3 basis = glm::mat3_cast(rotation);
  return glm::mat4(glm::vec4(basis[0] * scale.x, 0.0f), glm::vec4(basis[1] * scale.y, 0.0f),
                   glm::vec4(basis[2] * scale.z, 0.0f), glm::vec4(position, 1.0f));
}

const glm::mat4& Transform::LocalToWorld() const {
  if (dirty) {
    glm::mat4 local = ComposeLocal(localPosition, localRotation, localScale);
    // The parent rebuilds itself first if it is dirty, so the recursion climbs only to the nearest
    // clean ancestor.
    localToWorld = parent ? parent->LocalToWorld() * local : local;
    dirty = false;
  }
  return localToWorld;
}

glm::vec3 Transform::Position() const {
  if (!parent) return localPosition;
  return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const { return parent ? parent->Rotation() * localRotation : localRotation; }

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }

// Multiplies per axis and ignores rotation, so under a rotated, unevenly scaled parent it only
// approximates what the matrix does.
glm::vec3 Transform::LossyScale() const { return parent ? parent->LossyScale() * localScale : localScale; }

void Transform::SetPosition(const glm::vec3& world) {
  if (!parent) {
    SetLocalPosition(world);
    return;
  }
  SetLocalPosition(parent->InverseTransformPoint(world));
}

void Transform::SetRotation(const glm::quat& world) {
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
  glm::vec3 dir = worldTarget - Position();
  // A target at the transform's own position gives no direction to normalize, so the rotation is
  // left alone.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  for (Transform* p = newParent; p; p = p->parent) {
    if (p == this) return;  // would make a cycle
  }
  // Read before the links change; afterwards these calls would go through the new parent.
  glm::vec3 worldPos = Position();
  glm::quat worldRot = Rotation();
  glm::vec3 worldScale = LossyScale();
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent = newParent;
  if (parent) parent->children.push_back(this);
  if (worldPositionStays) {
    if (parent) {
      localPosition = parent->InverseTransformPoint(worldPos);
      localRotation = glm::inverse(parent->Rotation()) * worldRot;
      glm::vec3 ps = parent->LossyScale();
      // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. An axis
      // where the parent's scale is 0 takes the world value undivided.
      localScale =
          glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                    ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    } else {
      localPosition = worldPos;
      localRotation = worldRot;
      localScale = worldScale;
    }
  }
  Invalidate();
  owner->OnParentChanged();
}

Transform* Transform::Find(const std::string& childName) const {
  // Accepts "a/b/c" paths like a scene lookup does.
  size_t slash = childName.find('/');
  std::string head = childName.substr(0, slash);
  for (Transform* child : children) {
    if (child->owner->name == head) {
      if (slash == std::string::npos) return child;
      // When siblings share a name, a path that fails below one of them is tried below the next.
      if (Transform* found = child->Find(childName.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

// Does not stop at nodes that are already dirty, because the version has to rise with every change
// for those who compare it.
void Transform::Invalidate() {
  ++version;
  dirty = true;
  for (Transform* child : children) child->Invalidate();
}

}  // namespace engine
