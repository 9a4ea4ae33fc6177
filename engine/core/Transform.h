// Transform: an object's place in the hierarchy. Local position, rotation
// (quaternion, with Euler helpers in degrees) and scale; the world matrix is
// cached and invalidated down the subtree whenever a parent moves.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace engine {

class Object;

class Transform {
public:
  explicit Transform(Object& ownerObject) : owner(&ownerObject) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return *owner; }

  const glm::vec3& LocalPosition() const { return localPosition; }
  const glm::quat& LocalRotation() const { return localRotation; }
  const glm::vec3& LocalScale() const { return localScale; }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalPosition(const glm::vec3& value);
  void SetLocalRotation(const glm::quat& value);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  void SetLocalScale(const glm::vec3& value);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 EulerAngles() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = glm::vec3(0, 1, 0));

  const glm::mat4& LocalToWorld() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  Transform* Parent() const { return parent; }
  // Keeps the world pose when worldPositionStays is true, as re-parenting in a scene does.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& Children() const { return children; }
  size_t ChildCount() const { return children.size(); }
  Transform* GetChild(size_t index) const { return children.at(index); }
  Transform* Find(const std::string& childName) const;

  // World-matrix invalidation counter; colliders and renderers compare it to skip work.
  uint64_t Version() const { return version; }

  // The local matrix T * R * S as the world matrix is built from it, for code that keeps
  // positions outside transforms and must reproduce the same world matrices.
  static glm::mat4 ComposeLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& rotation);

private:
  friend class Object;
  friend class World;
  void Invalidate();

  // A move writes the position, the version and the flag and looks at the children: they
  // share the first cache line. The cached matrix, written only when read, comes last.
  Object* owner;
  Transform* parent = nullptr;
  uint64_t version = 1;
  glm::vec3 localPosition{0.0f};
  mutable bool dirty = true;
  std::vector<Transform*> children;
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  mutable glm::mat4 localToWorld{1.0f};
};

}  // namespace engine
