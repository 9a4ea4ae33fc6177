#include "src/shell/PlayerDataView.h"

#include "src/base/EventServices.h"
#include "src/player/GoldServices.h"
#include "src/player/PlayerDataServices.h"

namespace siege {

int PlayerDataView::NowLevelId() const { return PlayerDataServices::Instance().NowLevelId.Value(); }

void PlayerDataView::SetNowLevelId(int id) { PlayerDataServices::Instance().NowLevelId.SetValue(id); }

bool PlayerDataView::SetMaxLevelId(int id) { return PlayerDataServices::Instance().SetMaxLevelId(id); }

int PlayerDataView::GetRoleCombineLevel(RoleType kind) const {
  return PlayerDataServices::Instance().GetRoleCombineLevel(kind);
}

bool PlayerDataView::IsShake() const { return PlayerDataServices::Instance().IsShake.Value(); }

void PlayerDataView::AddGold(int value) {
  // The player data adds without telling anyone; the caller refreshes the displays.
  PlayerDataServices::Instance().AddGold(value);
  EventServices::Broadcast(CustomEventType::RefreshGold);
}

int PlayerDataView::Gold() const { return PlayerDataServices::Instance().Gold.Value(); }

int PlayerDataView::GetUseSkin(SkinType slot) const { return PlayerDataServices::Instance().GetUseSkin(slot); }

void PlayerDataView::TryFlyGold() { GoldServices::Instance().TryFlyGold(); }

}  // namespace siege
