/*
 * Turns a model by a finger's horizontal travel over one node. TouchBegin captures the touch and
 * stores its x, TouchMove sets the model's yaw from the distance to that x, and TouchEnd tweens it
 * back to the yaw SetModel recorded. Init has to run first, since it hooks these three handlers.
 */
#include "src/ui/UiModelSlideEffect.h"

#include "engine/core/Time.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace siege {

void UiModelSlideEffect::Init(engine::UiNode& area) {
  touchView = &area;
  area.onTouchBegin.Clear();
  area.onTouchMove.Clear();
  area.onTouchEnd.Clear();
  area.onTouchBegin.Add({this, &UiModelSlideEffect::TouchBegin});
  area.onTouchMove.Add({this, &UiModelSlideEffect::TouchMove});
  area.onTouchEnd.Add({this, &UiModelSlideEffect::TouchEnd});
}

void UiModelSlideEffect::SetModel(engine::Object* model) {
  Model = engine::ObjectRef(model);
  InitAngle = model == nullptr ? 0.0f : model->GetTransform().LocalEulerAngles().y;
}

void UiModelSlideEffect::TouchBegin(engine::UiEventContext& context) {
  context.CaptureTouch();
  startX = lastX = context.screenPosition.x;
  ang = 0.0f;
}

void UiModelSlideEffect::TouchMove(engine::UiEventContext& context) {
  const float x = context.screenPosition.x;
  if (std::abs(lastX - x) <= MinMove) return;
  lastX = x;
  // Measured from startX and not from the last move, so the yaw is set outright. With deltaTime
  // 0.02 and a finger 100 right of startX, ang is about 57.3 and the yaw about -237.3.
  ang = engine::Time::deltaTime * (std::abs(x) - std::abs(startX)) * 0.5f / glm::pi<float>() * 180.0f;
  if (engine::Object* model = Model.Get())
    model->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, -180.0f - ang, 0.0f));
}

void UiModelSlideEffect::TouchEnd(engine::UiEventContext& /*context*/) {
  if (touchView == nullptr || !touchView->Touchable()) return;
  startX = 0.0f;
  engine::Object* model = Model.Get();
  if (model == nullptr) return;
  const float from = model->GetTransform().LocalEulerAngles().y;
  // Touch stays off until the tween completes, so a new drag cannot fight the return.
  touchView->SetTouchable(false);
  engine::ObjectRef target = Model;
  std::weak_ptr<engine::UiNode> area = touchView->weak_from_this();
  // The callbacks run after this method returns, so they look up model and area again and do
  // nothing if either is gone.
  returning = engine::Tween::To(from, InitAngle, ReturnSeconds, [target](float angle) {
                if (engine::Object* turned = target.Get()) {
                  glm::vec3 euler = turned->GetTransform().LocalEulerAngles();
                  turned->GetTransform().SetLocalEulerAngles(glm::vec3(euler.x, angle, euler.z));
                }
              }).OnComplete([area] {
    if (auto node = area.lock()) node->SetTouchable(true);
  });
}

}  // namespace siege
