/*
 * Gives the battle access to the saved player data and the gold service without a copy of its own:
 * reads go straight to the services, and a level id set here is what the next read returns.
 * AddGold alone does more than pass the call on, as it also announces the change.
 */
#include "src/shell/PlayerDataView.h"

#include "engine/core/ServiceSet.h"
#include "src/base/EventServices.h"
#include "src/player/GoldServices.h"
#include "src/player/PlayerDataServices.h"

namespace siege {

int PlayerDataView::NowLevelId() const { return engine::Service<PlayerDataServices>().NowLevelId.Value(); }

void PlayerDataView::SetNowLevelId(int id) { engine::Service<PlayerDataServices>().NowLevelId.SetValue(id); }

bool PlayerDataView::SetMaxLevelId(int id) { return engine::Service<PlayerDataServices>().SetMaxLevelId(id); }

int PlayerDataView::GetRoleCombineLevel(RoleType kind) const {
  return engine::Service<PlayerDataServices>().GetRoleCombineLevel(kind);
}

bool PlayerDataView::IsShake() const { return engine::Service<PlayerDataServices>().IsShake.Value(); }

void PlayerDataView::AddGold(int value) {
  // The player data adds without telling anyone; the caller refreshes the displays.
  engine::Service<PlayerDataServices>().AddGold(value);
  // Sent after the gold is added, so a listener that reads the amount in its handler gets the new
  // one.
  EventServices::Broadcast(CustomEventType::RefreshGold);
}

int PlayerDataView::Gold() const { return engine::Service<PlayerDataServices>().Gold.Value(); }

int PlayerDataView::GetUseSkin(SkinType slot) const { return engine::Service<PlayerDataServices>().GetUseSkin(slot); }

void PlayerDataView::TryFlyGold() { engine::Service<GoldServices>().TryFlyGold(); }

}  // namespace siege
