// Camera: a perspective camera component. It looks along its object's forward
// axis (+z, x to the right, y up) and maps between the world and the portrait
// game area (Screen size, origin top-left) for drawing and for touch rays.
// The main camera is the active one tagged "MainCamera", else the first active.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public ClonableComponent<Camera> {
public:
  static Camera* Main();

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.55f, 0.78f, 0.93f, 1.0f};
  bool clearColor = true;
  // Drawn in increasing depth; the main camera clears the game area.
  float depth = 0.0f;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Width over height of the game area.
  float Aspect() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // Screen points are pixels of the game area, origin top-left; z of the result is the depth along the view.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

private:
  void Unlist();

  // The view matrix of the pose it was made for: tower widgets project through the camera
  // many times a frame while the camera stands still. Keyed by the transform as well, so a
  // copy never takes its original's matrix.
  mutable const Transform* viewOf = nullptr;
  mutable uint64_t viewVersion = 0;
  mutable glm::mat4 view{1.0f};
  // The projection is kept while its four inputs stay: widgets project through it every frame.
  mutable glm::vec4 projectionOf{0.0f};
  mutable glm::mat4 projection{1.0f};
};

}  // namespace engine
