/*
 * Keeps a list of enabled cameras and converts between world and screen points. Main searches that
 * list, which OnEnable fills and Unlist empties. Both projection directions use the same cached
 * view and projection matrices, rebuilt when the transform or lens inputs change.
 */
#include "engine/render/Camera.h"

#include "engine/core/Object.h"
#include "engine/platform/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {
namespace {

std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// The world is left-handed (z forward, as the transform's LookAt); GL clip space looks down -z.
const glm::mat4 FlipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

// At least one pixel each way, so the aspect ratio and the screen mappings never divide by zero.
glm::vec2 ScreenSize() {
  return {static_cast<float>(std::max(1, Screen::Width())), static_cast<float>(std::max(1, Screen::Height()))};
}

}  // namespace

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* camera : Cameras()) {
    if (camera->GetObject().tag == "MainCamera") return camera;
    if (!first) first = camera;
  }
  return first;
}

void Camera::OnEnable() {
  auto& cameras = Cameras();
  if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() { Unlist(); }

void Camera::OnDestroy() { Unlist(); }

// Runs on disable and again on destroy; removing a camera that is no longer listed does nothing.
void Camera::Unlist() {
  auto& cameras = Cameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

float Camera::Aspect() const {
  const glm::vec2 size = ScreenSize();
  return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  if (viewOf == &t && viewVersion == t.Version()) return view;
  // Built from position and rotation alone, so the object's scale does not distort the view.
  glm::mat4 rigid = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  view = FlipZ * glm::inverse(rigid);
  viewOf = &t;
  viewVersion = t.Version();
  return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
  const glm::vec4 inputs(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
  if (inputs == projectionOf && projectionOf != glm::vec4(0.0f)) return projection;
  projection = glm::perspective(glm::radians(fieldOfView), inputs.y, nearClipPlane, farClipPlane);
  projectionOf = inputs;
  return projection;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 viewPoint = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * viewPoint;
  const glm::vec2 size = ScreenSize();
  // In the plane through the camera the perspective divide has no usable result, so x and y are 0
  // and only the depth counts.
  if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, -viewPoint.z};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // Y is turned over for the top-left origin: on 720 by 1280, the centre maps to (360, 640).
  // Behind the camera z is negative while x and y still look valid, so check z first.
  return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y, -viewPoint.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::vec2 size = ScreenSize();
  const glm::vec2 ndc(screen.x / size.x * 2.0f - 1.0f, 1.0f - screen.y / size.y * 2.0f);
  const glm::mat4 inverse = glm::inverse(ViewProjection());
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  // Both points need their own divide by w before their difference is a world direction.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  Ray ray;
  ray.origin = glm::vec3(nearPoint);
  ray.direction = glm::normalize(glm::vec3(farPoint - nearPoint));
  return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Ray ray = ScreenPointToRay(glm::vec2(screen));
  // The ray starts on the near plane; z is measured along the camera's forward axis.
  const float alongForward = glm::dot(ray.direction, GetTransform().Forward());
  // Depth is converted to distance along the slanted ray: for z 10, near plane 0.3 and
  // alongForward 0.97, (10 - 0.3) / 0.97 gives 10.
  const float distance = alongForward > 1e-6f ? (screen.z - nearClipPlane) / alongForward : screen.z;
  return ray.GetPoint(distance);
}

}  // namespace engine
