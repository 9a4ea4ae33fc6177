#include "src/ui/UiAdOverlay.h"

#include "engine/services/AdNetworkOverlay.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiRoot.h"

#include <fmt/format.h>

namespace siege {
namespace {
constexpr float CloseWidth = 200.0f;
constexpr float CloseHeight = 90.0f;
constexpr float Margin = 40.0f;

std::shared_ptr<engine::UiText> MakeText(const std::string& name, const std::string& text, float size) {
  auto label = std::make_shared<engine::UiText>();
  label->name = name;
  label->SetFontSize(size);
  label->SetAlign(engine::UiAlign::Center);
  label->SetVAlign(engine::UiVAlign::Middle);
  label->SetColor(engine::UiColor(1.0f));
  label->SetTouchable(false);
  label->SetText(text);
  return label;
}
}  // namespace

UiAdOverlay::~UiAdOverlay() { Remove(); }

void UiAdOverlay::Build() {
  engine::UiRoot& root = engine::UiRoot::Instance();
  const float width = root.Width();
  const float height = root.Height();
  panel = std::make_shared<engine::UiComponent>();
  panel->name = PanelName;
  panel->SetSize(width, height);
  panel->SetSortingOrder(SortingOrder);

  // The backdrop takes every touch so nothing behind the advertisement can be pressed.
  auto backdrop = std::make_shared<engine::UiGraph>();
  backdrop->name = "Graph_Backdrop";
  backdrop->SetSize(width, height);
  backdrop->SetColor(engine::UiColor(0.05f, 0.05f, 0.08f, 0.96f));
  panel->AddChild(backdrop);

  auto title = MakeText("Text_Title", engine::AdNetworkOverlay::Title, 56.0f);
  title->SetSize(width, 120.0f);
  title->SetXY(0.0f, height * 0.4f - 60.0f);
  panel->AddChild(title);

  auto left = MakeText(SecondsTextName, "", 40.0f);
  left->SetSize(width, 80.0f);
  left->SetXY(0.0f, height * 0.4f + 80.0f);
  seconds = left.get();
  panel->AddChild(left);

  auto button = std::make_shared<engine::UiButton>();
  button->name = CloseButtonName;
  button->SetSize(CloseWidth, CloseHeight);
  button->SetXY(width - CloseWidth - Margin, Margin);
  // Its face and label take no touches, so the button answers on its whole rectangle.
  button->opaque = true;
  auto face = std::make_shared<engine::UiGraph>();
  face->SetSize(CloseWidth, CloseHeight);
  face->SetColor(engine::UiColor(0.3f, 0.3f, 0.35f, 1.0f));
  face->SetTouchable(false);
  button->AddChild(face);
  auto label = MakeText("title", "Close", 36.0f);
  label->SetSize(CloseWidth, CloseHeight);
  button->AddChild(label);
  button->onClick.Add([this](engine::UiEventContext&) {
    if (shown != nullptr) shown->Close();
  });
  close = button.get();
  panel->AddChild(button);
  root.AddChild(panel);
  // Windows switch touches off while their advertisement runs; its close button must still work.
  root.SetSwitchExempt(panel);
}

void UiAdOverlay::Remove() {
  if (panel && engine::UiRoot::Exists()) engine::UiRoot::Instance().SetSwitchExempt(nullptr);
  if (panel) panel->RemoveFromParent();
  panel.reset();
  seconds = nullptr;
  close = nullptr;
  shown = nullptr;
}

void UiAdOverlay::OverlayOpened(engine::AdNetworkOverlay& overlay) {
  if (!engine::UiRoot::Exists()) return;
  Remove();
  Build();
  shown = &overlay;
  OverlayChanged(overlay);
}

void UiAdOverlay::OverlayChanged(engine::AdNetworkOverlay& overlay) {
  if (seconds == nullptr) return;
  const int left = overlay.SecondsLeft();
  seconds->SetText(left > 0 ? fmt::format("{0} s", left) : std::string());
}

void UiAdOverlay::OverlayClosed(engine::AdNetworkOverlay& /*overlay*/) { Remove(); }

}  // namespace siege
