/*
 * Draws an advertisement card over the whole UI, with a countdown ring and a close button, in
 * answer to callbacks from AdNetworkOverlay. OverlayOpened builds the tree, OverlayChanged
 * repaints the seconds and the ring, and OverlayClosed takes everything down. panel keeps the tree
 * alive, while seconds, close and ringDots are plain pointers into it, so they have to be cleared
 * together with it. The close button asks the overlay to close and does not remove the panel
 * itself.
 */
#include "src/ui/UiAdOverlay.h"

#include "engine/services/AdNetworkOverlay.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiRoot.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace siege {
namespace {
constexpr float CardWidth = 600.0f;
constexpr float CardHeight = 760.0f;
constexpr float CloseSize = 104.0f;
constexpr float CloseBarLength = 52.0f;
constexpr float CloseBarThickness = 12.0f;
constexpr float ArtHeight = 300.0f;
constexpr float RingRadius = 96.0f;
constexpr float RingDotSize = 22.0f;
constexpr float RingCentreFromBottom = 170.0f;
constexpr float Padding = 40.0f;

const engine::UiColor Navy = engine::ParseUiColor("#1E293B");
const engine::UiColor Gold = engine::ParseUiColor("#FBBF24");
const engine::UiColor Outline = engine::ParseUiColor("#0F172A");
const engine::UiColor RingOff = engine::ParseUiColor("#334155");

std::shared_ptr<engine::UiText> MakeText(const std::string& name, const std::string& text, float size, float width,
                                         float height) {
  auto label = std::make_shared<engine::UiText>();
  label->name = name;
  // A fixed box: the default auto-size would shrink the box to the text and lose the centring.
  label->SetAutoSize(engine::UiAutoSize::Shrink);
  label->SetSingleLine(true);
  label->SetSize(width, height);
  label->SetFontSize(size);
  label->SetAlign(engine::UiAlign::Center);
  label->SetVAlign(engine::UiVAlign::Middle);
  label->SetColor(engine::UiColor(1.0f));
  label->SetOutline(Outline, 3.0f);
  label->SetTouchable(false);
  label->SetText(text);
  return label;
}

// Shapes are decoration and take no touches, so a press on one is left to whatever holds it, such
// as the close button.
std::shared_ptr<engine::UiGraph> MakeShape(engine::UiShape shape, glm::vec2 xy, glm::vec2 size,
                                           const engine::UiColor& fill, float radius = 0.0f) {
  auto graph = std::make_shared<engine::UiGraph>();
  graph->shape = shape;
  graph->cornerRadius = radius;
  graph->fillColor = fill;
  graph->SetXY(xy.x, xy.y);
  graph->SetSize(size.x, size.y);
  graph->SetTouchable(false);
  return graph;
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
  backdrop->SetColor(engine::UiColor(0.03f, 0.05f, 0.09f, 0.96f));
  panel->AddChild(backdrop);

  auto card = std::make_shared<engine::UiComponent>();
  card->name = CardName;
  card->SetSize(CardWidth, CardHeight);
  // Centres the card with the root size read above: a root 720 wide puts it at x = 60.
  card->SetXY((width - CardWidth) * 0.5f, (height - CardHeight) * 0.5f);
  BuildCard(*card);
  BuildRing(*card);
  BuildCloseButton(*card);
  panel->AddChild(card);
  root.AddChild(panel);
  // Windows switch touches off while their advertisement runs; its close button must still work.
  root.SetSwitchExempt(panel);
}

void UiAdOverlay::BuildCard(engine::UiComponent& card) {
  auto face = MakeShape(engine::UiShape::RoundRect, {0.0f, 0.0f}, {CardWidth, CardHeight}, Navy, 48.0f);
  face->strokeColor = Gold;
  face->strokeWidth = 5.0f;
  card.AddChild(face);
  // The stand-in's picture: a sky over green hills with a gold coin, where a real advertisement plays.
  const glm::vec2 artXY{Padding, 130.0f};
  const glm::vec2 artSize{CardWidth - 2.0f * Padding, ArtHeight};
  card.AddChild(MakeShape(engine::UiShape::RoundRect, artXY, artSize, engine::ParseUiColor("#60A5FA"), 28.0f));
  card.AddChild(MakeShape(engine::UiShape::Ellipse, {artXY.x - 60.0f, artXY.y + 170.0f}, {340.0f, 220.0f},
                          engine::ParseUiColor("#22C55E")));
  card.AddChild(MakeShape(engine::UiShape::Ellipse, {artXY.x + 230.0f, artXY.y + 150.0f}, {330.0f, 240.0f},
                          engine::ParseUiColor("#16A34A")));
  card.AddChild(MakeShape(engine::UiShape::RoundRect, artXY + glm::vec2(0.0f, artSize.y - 40.0f), {artSize.x, 40.0f},
                          engine::ParseUiColor("#15803D"), 20.0f));
  // Both coin circles share one centre, at 110 below the top of the picture: 50 + 120 / 2 and 72 +
  // 76 / 2. Change an offset together with its size.
  card.AddChild(MakeShape(engine::UiShape::Ellipse, {artXY.x + artSize.x * 0.5f - 60.0f, artXY.y + 50.0f},
                          {120.0f, 120.0f}, Gold));
  card.AddChild(MakeShape(engine::UiShape::Ellipse, {artXY.x + artSize.x * 0.5f - 38.0f, artXY.y + 72.0f},
                          {76.0f, 76.0f}, engine::ParseUiColor("#F59E0B")));

  auto badge = MakeShape(engine::UiShape::RoundRect, {Padding, 40.0f}, {96.0f, 56.0f}, Gold, 28.0f);
  card.AddChild(badge);
  auto badgeText = MakeText("Text_Badge", "AD", 34.0f, 96.0f, 56.0f);
  badgeText->SetXY(Padding, 40.0f);
  badgeText->SetColor(Outline);
  badgeText->SetOutline(Gold, 0.0f);
  card.AddChild(badgeText);
  // The title leaves 150 free on each side, which clears the badge ending at x = 136 and keeps the
  // text centred on the card, in a box 300 wide.
  auto title =
      MakeText("Text_Title", engine::AdNetworkOverlay::Title, 48.0f, CardWidth - 2.0f * (Padding + 110.0f), 80.0f);
  title->SetXY(Padding + 110.0f, 28.0f);
  card.AddChild(title);
}

// Places RingDots dots evenly on a circle around (300, 590) in card coordinates. As y grows
// downwards, the cosine is negated: dot 0 sits at the top, (300, 494), and a quarter turn lands at
// (396, 590). The stored order is the order in which OverlayChanged lights the dots.
void UiAdOverlay::BuildRing(engine::UiComponent& card) {
  const glm::vec2 centre{CardWidth * 0.5f, CardHeight - RingCentreFromBottom};
  ringDots.clear();
  for (int i = 0; i < RingDots; ++i) {
    // Clockwise from twelve o'clock, so the lit arc shrinks the way a clock hand runs.
    const float angle = glm::radians(360.0f * static_cast<float>(i) / RingDots);
    const glm::vec2 at = centre + RingRadius * glm::vec2(std::sin(angle), -std::cos(angle));
    // The position is a shape's top-left corner, so half the dot size is taken off to centre the
    // dot on the circle.
    auto dot = MakeShape(engine::UiShape::Ellipse, at - glm::vec2(RingDotSize * 0.5f), glm::vec2(RingDotSize), Gold);
    dot->name = "Ring_" + std::to_string(i);
    ringDots.push_back(dot.get());
    card.AddChild(dot);
  }
  // The box is as wide as the gap between opposite dots, 2 * 96 - 22 = 170, so the number stays
  // inside the ring.
  auto left = MakeText(SecondsTextName, "", 64.0f, 2.0f * RingRadius - RingDotSize, 100.0f);
  left->SetXY(centre.x - left->Width() * 0.5f, centre.y - 50.0f);
  left->SetColor(Gold);
  seconds = left.get();
  card.AddChild(left);
}

// With a size of 104 the button starts at (527.2, -31.2), so it sticks out 31.2 beyond the card's
// top and right edges.
void UiAdOverlay::BuildCloseButton(engine::UiComponent& card) {
  auto button = std::make_shared<engine::UiButton>();
  button->name = CloseButtonName;
  button->SetSize(CloseSize, CloseSize);
  // Over the card's top-right corner, as a phone's advertisement puts it, with a thumb-sized target.
  button->SetXY(CardWidth - CloseSize * 0.7f, -CloseSize * 0.3f);
  // Its face and bars take no touches, so the button answers on its whole square.
  button->opaque = true;
  auto face =
      MakeShape(engine::UiShape::Ellipse, {0.0f, 0.0f}, {CloseSize, CloseSize}, engine::ParseUiColor("#EF4444"));
  face->strokeColor = engine::UiColor(1.0f);
  face->strokeWidth = 5.0f;
  button->AddChild(face);
  for (float degrees : {45.0f, -45.0f}) {
    auto bar = MakeShape(engine::UiShape::RoundRect, {CloseSize * 0.5f, CloseSize * 0.5f},
                         {CloseBarLength, CloseBarThickness}, engine::UiColor(1.0f), CloseBarThickness * 0.5f);
    // The bars are placed by their middle, which puts both on the button's centre and makes the
    // two 45 degree turns form a cross.
    bar->SetPivot(0.5f, 0.5f, true);
    bar->SetRotation(degrees);
    button->AddChild(bar);
  }
  // The lambda holds a raw this. That works because the destructor calls Remove, which takes the
  // button's panel off the root before this object is gone.
  button->onClick.Add([this](engine::UiEventContext&) {
    if (shown != nullptr) shown->Close();
  });
  close = button.get();
  card.AddChild(button);
}

// Can be called at any time, even with nothing built, which the destructor and OverlayOpened rely
// on. The exemption is lifted while panel is still set, as that is the sign that Build granted
// one. The root may be gone at shutdown, hence the check.
void UiAdOverlay::Remove() {
  if (panel && engine::UiRoot::Exists()) engine::UiRoot::Instance().SetSwitchExempt(nullptr);
  if (panel) panel->RemoveFromParent();
  panel.reset();
  seconds = nullptr;
  close = nullptr;
  shown = nullptr;
  ringDots.clear();
  litDots = 0;
}

void UiAdOverlay::OverlayOpened(engine::AdNetworkOverlay& overlay) {
  if (!engine::UiRoot::Exists()) return;
  // A leftover panel is cleared first, so two never stack up. shown has to be set after this call,
  // because Remove nulls it.
  Remove();
  Build();
  shown = &overlay;
  // The full length is kept as the divisor for the ring; the floor of 0.001 prevents a division by
  // zero when no time remains.
  length = std::max(overlay.RemainingSeconds(), 0.001);
  OverlayChanged(overlay);
}

void UiAdOverlay::OverlayChanged(engine::AdNetworkOverlay& overlay) {
  // Without a panel, as when OverlayOpened found no root, there is nothing to repaint.
  if (seconds == nullptr) return;
  const int left = overlay.SecondsLeft();
  seconds->SetText(left > 0 ? std::to_string(left) : std::string());
  const double share = std::clamp(overlay.RemainingSeconds() / length, 0.0, 1.0);
  // Rounding up keeps a dot lit until the time is really over. With 5 of 20 seconds left the share
  // is 0.25, so a ring of 10 dots would give 2.5 and light 3.
  const auto lit = static_cast<int>(std::ceil(share * RingDots));
  litDots = std::min(lit, static_cast<int>(ringDots.size()));
  for (int i = 0; i < static_cast<int>(ringDots.size()); ++i) {
    ringDots[static_cast<size_t>(i)]->fillColor = i < litDots ? Gold : RingOff;
  }
}

void UiAdOverlay::OverlayClosed(engine::AdNetworkOverlay& /*overlay*/) { Remove(); }

}  // namespace siege
