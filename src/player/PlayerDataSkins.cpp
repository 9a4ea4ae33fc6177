// The skin-record operations of PlayerDataServices.
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/SkinServices.h"

namespace siege {

// Ownership is not stored but worked out from the advertisement count, so a changed tuning value
// also changes which existing records count as owned.
bool PlayerDataServices::IsOwned(SkinType slot, const LocalSkin& skin) {
  return skin.ADCount >= PlayerBindings::Tuning().GetSkinADCount(slot);
}

// The pointer leads into the slot's vector, so adding a record to that slot, as SetADCount may do,
// can invalidate it. Changes made through it need RecordSkin.Save() afterwards.
LocalSkin* PlayerDataServices::FindLocalSkin(SkinType slot, int id) {
  auto& records = RecordSkin.Mutable();
  auto it = records.find(slot);
  if (it != records.end()) {
    for (LocalSkin& skin : it->second) {
      if (skin.ID == id) return &skin;
    }
  }
  engine::Log::Warning("未知数据:\n{0}-{1}", EnumName(slot), id);
  return nullptr;
}

// Falls back to the default skin without storing it.
int PlayerDataServices::GetUseSkin(SkinType slot) {
  const auto& inUse = UseSkin.Value();
  auto it = inUse.find(slot);
  return it == inUse.end() ? engine::Service<SkinServices>().GetDefaultSkinID(slot) : it->second;
}

// The id is put in use even if it has no record. UseNewSkin is called only on the first use after
// the unlock, because IsNew is cleared at that point.
void PlayerDataServices::SetUseSkin(SkinType slot, int id) {
  UseSkin.Mutable()[slot] = id;
  if (LocalSkin* skin = FindLocalSkin(slot, id); skin != nullptr && skin->IsNew) {
    skin->IsNew = false;
    engine::Service<SkinServices>().UseNewSkin(slot, id);
    RecordSkin.Save();
  }
  UseSkin.Save();
}

// Counts one watched advertisement and creates the slot or record if missing. With a required
// count of 3, the first two calls return false and the third returns true and marks the skin new.
bool PlayerDataServices::SetADCount(SkinType slot, int id) {
  auto& list = RecordSkin.Mutable()[slot];
  LocalSkin* skin = nullptr;
  for (LocalSkin& item : list) {
    if (item.ID == id) skin = &item;
  }
  int now = NowSeconds();
  if (skin != nullptr) {
    skin->ADCount += 1;
  } else {
    list.emplace_back(id, false);
    skin = &list.back();
    // Needed because the constructor, given false for isNew, sets the count to OwnedADCount, which
    // would make the skin owned after one advertisement.
    skin->ADCount = 1;
  }
  skin->ADRecordTime = now;
  bool owned = IsOwned(slot, *skin);
  if (owned) skin->IsNew = true;
  RecordSkin.Save();
  return owned;
}

int PlayerDataServices::GetADCount(SkinType slot, int id) {
  const auto& records = RecordSkin.Value();
  auto it = records.find(slot);
  if (it == records.end()) return 0;
  for (const LocalSkin& skin : it->second) {
    if (skin.ID == id) return skin.ADCount;
  }
  return 0;
}

// True while advertisements are still needed. A skin without a record counts as 0 watched.
bool PlayerDataServices::GetSkinHaveAD(SkinType slot, int id) {
  return GetADCount(slot, id) < PlayerBindings::Tuning().GetSkinADCount(slot);
}

// The clock second of the last counted advertisement, or 0 when there is no record.
int PlayerDataServices::GetSkinADTime(SkinType slot, int id) {
  const auto& records = RecordSkin.Value();
  auto it = records.find(slot);
  if (it == records.end()) return 0;
  for (const LocalSkin& skin : it->second) {
    if (skin.ID == id) return skin.ADRecordTime;
  }
  return 0;
}

int PlayerDataServices::GetRoleSKinNumber() {
  const auto& records = RecordSkin.Value();
  auto it = records.find(SkinType::Clothes);
  if (it == records.end()) return 0;
  int owned = 0;
  for (const LocalSkin& skin : it->second) owned += IsOwned(SkinType::Clothes, skin) ? 1 : 0;
  return owned;
}

// Ids come in record order. A skin drops out of this list once SetUseSkin has put it in use.
std::vector<int> PlayerDataServices::GetNewSkinID(SkinType slot) {
  std::vector<int> ids;
  const auto& records = RecordSkin.Value();
  auto it = records.find(slot);
  if (it == records.end()) return ids;
  for (const LocalSkin& skin : it->second) {
    if (skin.IsNew) ids.push_back(skin.ID);
  }
  return ids;
}

}  // namespace siege
