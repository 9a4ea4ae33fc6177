/*
 * Answers the battle's questions about skins by forwarding them to the skin service or to the
 * config table, and keeps no state. Models are named by strings, and an empty string means that no
 * row was found.
 */
#include "src/shell/SkinView.h"

#include "engine/core/ServiceSet.h"
#include "src/config/ConfigService.h"
#include "src/config/SkinConfig.h"
#include "src/player/SkinServices.h"

namespace siege {

std::map<SkinType, std::string> SkinView::UseRoleSkin() const { return engine::Service<SkinServices>().UseRoleSkin; }

bool SkinView::IsClothesDefaultSkin() const { return engine::Service<SkinServices>().IsClothesDefaultSkin(); }

std::string SkinView::GetDefaultSkinModelID(SkinType slot) const {
  return engine::Service<SkinServices>().GetDefaultSkinModelID(slot);
}

// Looks the row up by its id across the whole skin table, whatever slot it belongs to.
std::string SkinView::SkinModelOfRow(int id) const {
  auto row = engine::Service<ConfigService>().Get<SkinConfig>(id);
  return row ? row->ModelID : std::string();
}

int SkinView::GetRandomSkin(SkinType slot) const { return engine::Service<SkinServices>().GetRandomSkin(slot); }

// Here `pick` is a position in the slot's list, such as GetRandomSkin returns, not a row id.
std::string SkinView::GetSkinConfigModel(SkinType slot, int pick) const {
  auto row = engine::Service<SkinServices>().GetSkinConfig(slot, pick);
  return row ? row->ModelID : std::string();
}

std::string SkinView::MapModel(int skinId) const { return SkinModelOfRow(skinId); }

void SkinView::Recycle() { engine::Service<SkinServices>().Recycle(); }

void SkinView::ShowRole(bool show) { engine::Service<SkinServices>().ShowRole(show); }

}  // namespace siege
