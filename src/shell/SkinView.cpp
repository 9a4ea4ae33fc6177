#include "src/shell/SkinView.h"

#include "src/config/ConfigService.h"
#include "src/config/SkinConfig.h"
#include "src/player/SkinServices.h"

namespace siege {

std::map<SkinType, std::string> SkinView::UseRoleSkin() const { return SkinServices::Instance().UseRoleSkin; }

bool SkinView::IsClothesDefaultSkin() const { return SkinServices::Instance().IsClothesDefaultSkin(); }

std::string SkinView::GetDefaultSkinModelID(SkinType slot) const {
  return SkinServices::Instance().GetDefaultSkinModelID(slot);
}

std::string SkinView::SkinModelOfRow(int id) const {
  auto row = ConfigService::sharedInstance().Get<SkinConfig>(id);
  return row ? row->ModelID : std::string();
}

int SkinView::GetRanmSkin(SkinType slot) const { return SkinServices::Instance().GetRanmSkin(slot); }

std::string SkinView::GetSkinConfigModel(SkinType slot, int pick) const {
  auto row = SkinServices::Instance().GetSkinConfig(slot, pick);
  return row ? row->ModelID : std::string();
}

std::string SkinView::MapModel(int skinId) const { return SkinModelOfRow(skinId); }

void SkinView::Recycle() { SkinServices::Instance().Recycle(); }

void SkinView::ShowRole(bool show) { SkinServices::Instance().ShowRole(show); }

}  // namespace siege
