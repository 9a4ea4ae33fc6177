// The records kept inside the player's save entries. Their fields are written
// as JSON members in declaration order, named exactly as the fields.
#pragma once

#include <cstdint>

namespace siege {

// Progress of one tutorial guide.
struct LocalGuideData {
  uint32_t StepCode = 0;
  bool Finish = false;

  LocalGuideData() = default;
  LocalGuideData(uint32_t stepCode, bool finish) : StepCode(stepCode), Finish(finish) {}
  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("StepCode", self.StepCode);
    visit("Finish", self.Finish);
  }
};

// One skin of a slot, owned or on its way to being unlocked by advertisements.
struct LocalSkin {
  // The advertisement count of a skin owned outright.
  static constexpr int OwnedADCount = 100000;

  int ID = 0;
  bool IsNew = false;
  int ADCount = 0;
  int ADRecordTime = 0;

  LocalSkin() = default;
  LocalSkin(int id, bool isNew) : ID(id), IsNew(isNew), ADCount(isNew ? 0 : OwnedADCount) {}
  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("ID", self.ID);
    visit("IsNew", self.IsNew);
    visit("ADCount", self.ADCount);
    visit("ADRecordTime", self.ADRecordTime);
  }
};

// The bought level of one soldier kind.
struct LocalRoleData {
  int ID = 0;
  int Level = 1;
  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("ID", self.ID);
    visit("Level", self.Level);
  }
};

// The clock second from which the next daily gold may be shown.
struct LocalAutoGold {
  int GetAutoGoldTime = 0;
  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("GetAutoGoldTime", self.GetAutoGoldTime);
  }
};

// Progress through the day's advertisement tasks.
struct ADTaskSaveData {
  int CurIndex = 0;
  int CurRate = 0;
  template <typename Self, typename Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("CurIndex", self.CurIndex);
    visit("CurRate", self.CurRate);
  }
};

}  // namespace siege
