/*
 * Builds the logo object, places it in a camera's view and switches its drawing on and off by
 * event. Create attaches this component to the new object, Awake subscribes ShowLogo and OnDestroy
 * unsubscribes it. PlaceFor is a separate call that needs only a camera preset and overwrites
 * position, rotation and scale.
 */
#include "src/battle/MenuLogo.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "src/base/CustomEventType.h"
#include "src/base/EventServices.h"
#include "src/battle/Billboard.h"

#include <cmath>
#include <memory>

namespace siege {
namespace {
constexpr const char* LogoMesh = "Logo";
}  // namespace

engine::Object* MenuLogo::Create(engine::Object& parent) {
  engine::Object* logo = engine::World::Create("Logo");
  logo->GetTransform().SetParent(&parent.GetTransform(), false);
  auto* renderer = logo->AddComponent<engine::MeshRenderer>();
  renderer->mesh = engine::MeshLibrary::Instance().Get(LogoMesh);
  renderer->SetSharedMaterial(std::make_shared<engine::Material>("Lit", LogoMesh));
  logo->AddComponent<MenuLogo>();
  // The logo keeps facing the camera while it flies between the menu and the skin shop.
  logo->AddComponent<Billboard>();
  return logo;
}

void MenuLogo::Awake() { EventServices::AddListener(CustomEventType::IsShowLogo, this, &MenuLogo::ShowLogo); }

void MenuLogo::OnDestroy() {
  // The fresh-game teardown may have cleared the event table first.
  if (EventServices::HasEntry(CustomEventType::IsShowLogo))
    EventServices::RemoveListener(CustomEventType::IsShowLogo, this, &MenuLogo::ShowLogo);
}

void MenuLogo::ShowLogo(bool isShow) {
  // Only the renderer is switched, so the component stays in place and hears the event that shows
  // the logo again.
  if (auto* renderer = GetObject().GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(isShow);
}

void MenuLogo::PlaceFor(const CameraMeg& preset) {
  const glm::quat rotation = engine::Transform::EulerToQuat(preset.Angle);
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  // Half the view's height at Depth. A field of view of 60 degrees gives 6 * tan(30 degrees),
  // about 3.46, so the logo's centre lands 0.7 * 3.46, about 2.42, above the view's axis.
  const float halfHeight = Depth * std::tan(glm::radians(preset.FieldOfView) * 0.5f);
  engine::Transform& t = GetTransform();
  t.SetPosition(preset.Pos + forward * Depth + up * (ViewHeight * halfHeight));
  t.SetRotation(rotation);
  t.SetLocalScale(glm::vec3(Scale));
}

}  // namespace siege
