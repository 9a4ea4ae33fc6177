// SkinServices: the skins of every slot as the table lists them, unlocking by
// rewarded advertisements with a cool-down, putting skins on and taking them
// off, the new-skin marks, the soldier levels owned skins add, the opponents'
// random clothes and the pool of skin model objects. Driven by the skin shop,
// the battle session and start-up.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/config/SkinConfig.h"
#include "src/player/PlayerEnums.h"
#include "src/player/RoleSkinEntity.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace siege {

class SkinServices {
public:
  // Ids the battle keeps for the cavalry's and pikemen's default dress; never in a slot's list.
  static constexpr int FirstReservedSkinId = 3;
  static constexpr int LastReservedSkinId = 7;

  std::map<SkinType, std::vector<std::shared_ptr<SkinConfig>>> AllSkinConfig;
  std::map<std::string, std::string> ABName;
  std::map<RoleType, int> SkinAddition;
  std::map<int, int> SkinTime;
  std::map<SkinType, std::string> UseRoleSkin;
  // A deque, so the entities handed out stay where they are while the pool grows.
  std::deque<RoleSkinEntity> RoleSkinEntitys;

  void ReSetSkinData();
  void InitSkinData();

  int GetDefaultSkinID(SkinType slot);
  std::string GetDefaultSkinModelID(SkinType slot);
  bool IsClothesDefaultSkin();

  // The slot's row at `index` (null when out of range), its whole list and its length.
  std::shared_ptr<SkinConfig> GetSkinConfig(SkinType slot, int index);
  const std::vector<std::shared_ptr<SkinConfig>>& GetSkinConfig(SkinType slot);
  int GetSkimCount(SkinType slot);
  // A random index into the slot's list, weighted by GetWeight (0 when all weights are 0).
  int GetRandomSkin(SkinType slot);

  // True while the skin still needs advertisements.
  bool GetHaveAD(SkinType slot, int id);
  // Counts one watched advertisement; true when the skin became owned.
  bool SetADCount(SkinType slot, int id);
  int IntervalAD();
  void SetSkinTime(int id);
  // Seconds of cool-down left before the next advertisement (0 or less: ready).
  int GetSkinHaveTime(SkinType slot, int id);

  // Puts the skin on; choosing the skin in use again puts the default on and sets toDefault.
  void SetUseSkin(SkinType slot, int id, bool& toDefault);

  bool HaveNewSkin(SkinType slot);
  bool IsNewSkin(SkinType slot, int id);
  void AddNewSkin(SkinType slot, int id);
  void UseNewSkin(SkinType slot, int id);

  void RefreshTotalSkinUpgrade();
  int GetSkinAddition(RoleType kind);
  // Owned and total clothes, the default clothes left out.
  void GetRoleSkinNumber(int& now, int& max);

  int GetMapExpend(int id);
  std::string GetSkinABName(const std::string& modelID);

  // The main menu's showcase soldier, made on first use (null without a battle to make it).
  engine::Object* RoleOBJ();
  void ShowRole(bool show);
  // Dresses the showcase soldier in a skin's model for a look; what is worn stays as it is.
  void PreviewRoleSkin(SkinType slot, int skinId);

  RoleSkinEntity* GetRoleSkinEntity(SkinType slot, engine::Object* soldier, const std::string& modelID, bool isGpu);
  void PushRoleSkinEntity(RoleSkinEntity& entity);
  void Recycle();

private:
  friend class engine::ServiceSet;
  SkinServices();

  void SetUseRoleModel(SkinType slot, const std::string& model);
  std::string ModelOf(int skinId);
  int NowSeconds() const;

  std::map<int, int> mapExpend;
  std::map<SkinType, std::vector<int>> recordNewSkin;
  engine::Object* roleObject = nullptr;
};

}  // namespace siege
