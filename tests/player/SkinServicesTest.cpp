/*
 * Drives SkinServices from watched advertisements to an unlocked and worn skin, and checks what
 * that leaves in the player data and with the host. SetADCount is called once per advertisement,
 * and the call that reaches the slot's required number unlocks the skin. Cool-downs are tested by
 * advancing the clock. After Restart the tests fetch the service again instead of using an earlier
 * reference, and expect its state to be rebuilt from the records.
 */
#include "engine/core/ServiceSet.h"
#include "src/base/EventServices.h"
#include "src/player/SkinServices.h"
#include "tests/player/PlayerTestSupport.h"

#include <algorithm>

namespace siege::test {
namespace {

class SkinServicesTest : public PlayerTest {
protected:
  static constexpr int Clothes = 8;  // Enhance 0|2: infantry +2

  void SetUp() override {
    PlayerTest::SetUp();
    StartGame();
  }

  // Fills in only the id and the weight, which is enough for the random draw.
  static std::shared_ptr<SkinConfig> Row(int id, int weight) {
    auto row = std::make_shared<SkinConfig>();
    row->Id = id;
    row->GetWeight = weight;
    return row;
  }
};

TEST_F(SkinServicesTest, TheThirdAdvertisementUnlocksWithEventBonusAndNewMark) {
  SkinServices& skins = engine::Service<SkinServices>();
  int hints = 0;
  EventServices::AddListener(CustomEventType::HintSkin, EventCallBack<>([&] { ++hints; }));

  EXPECT_TRUE(skins.GetHaveAD(SkinType::Clothes, Clothes));
  // The result tells whether this advertisement unlocked the skin, not whether it was counted: it
  // is false here, yet the count becomes 1.
  EXPECT_FALSE(skins.SetADCount(SkinType::Clothes, Clothes));
  EXPECT_EQ(Data().GetADCount(SkinType::Clothes, Clothes), 1);
  EXPECT_EQ(skins.GetSkinHaveTime(SkinType::Clothes, Clothes), tuning->SkinAD_CD);
  clock->Advance(tuning->SkinAD_CD);
  // The remaining time may drop below zero once the cool-down is over, so ready means 0 or less,
  // not exactly 0.
  EXPECT_LE(skins.GetSkinHaveTime(SkinType::Clothes, Clothes), 0);
  EXPECT_FALSE(skins.SetADCount(SkinType::Clothes, Clothes));
  EXPECT_EQ(hints, 0);
  EXPECT_EQ(skins.GetSkinAddition(RoleType::Infantry), 0);

  clock->Advance(tuning->SkinAD_CD);
  EXPECT_TRUE(skins.SetADCount(SkinType::Clothes, Clothes));
  EXPECT_FALSE(skins.GetHaveAD(SkinType::Clothes, Clothes));
  EXPECT_EQ(hints, 1);
  EXPECT_NE(std::find(host->Events.begin(), host->Events.end(), "UnlockSkin_8"), host->Events.end());
  EXPECT_TRUE(skins.HaveNewSkin(SkinType::Clothes));
  EXPECT_TRUE(skins.IsNewSkin(SkinType::Clothes, Clothes));
  EXPECT_TRUE(Data().FindLocalSkin(SkinType::Clothes, Clothes)->IsNew);
  EXPECT_EQ(skins.GetSkinAddition(RoleType::Infantry), 2);
  // The soldier's own level 1 plus the skin's bonus of 2 gives 3, and the host is handed the same
  // sum.
  EXPECT_EQ(Data().GetRoleCombineLevel(RoleType::Infantry), 3);
  EXPECT_EQ(host->Properties.at(RoleType::Infantry), 3);
  int now = 0;
  int max = 0;
  skins.GetRoleSkinNumber(now, max);
  EXPECT_EQ(now, 1);
  EXPECT_EQ(max, skins.GetSkimCount(SkinType::Clothes) - 1);

  // The unlock survives a restart with its mark and bonus rebuilt from the records.
  Restart();
  EXPECT_TRUE(engine::Service<SkinServices>().IsNewSkin(SkinType::Clothes, Clothes));
  EXPECT_EQ(engine::Service<SkinServices>().GetSkinAddition(RoleType::Infantry), 2);
}

TEST_F(SkinServicesTest, ASlotNeedingOneAdvertisementUnlocksAtOnceAndReportsAMap) {
  EXPECT_TRUE(engine::Service<SkinServices>().SetADCount(SkinType::Map, 101));
  // The slot picks the event's prefix: a map reports UnlockMap_101 where clothes report
  // UnlockSkin_8.
  EXPECT_NE(std::find(host->Events.begin(), host->Events.end(), "UnlockMap_101"), host->Events.end());
  // No value for the slot: three are needed.
  EXPECT_FALSE(engine::Service<SkinServices>().SetADCount(SkinType::Shield, 14));
  EXPECT_FALSE(engine::Service<SkinServices>().SetADCount(SkinType::Shield, 14));
  // The clock has not moved between these three calls, so SetADCount counts without regard to the
  // cool-down; keeping to it is up to the caller.
  EXPECT_TRUE(engine::Service<SkinServices>().SetADCount(SkinType::Shield, 14));
}

TEST_F(SkinServicesTest, CoolDownIsRebuiltFromTheStoredTimeAfterARestart) {
  engine::Service<SkinServices>().SetADCount(SkinType::Clothes, Clothes);
  int recorded = Data().GetSkinADTime(SkinType::Clothes, Clothes);
  clock->Advance(100);
  Restart();
  // Time keeps running across a restart because the record holds the moment of watching, not the
  // time left. With a cool-down of 300 seconds, the 100 that passed would leave 200.
  EXPECT_EQ(engine::Service<SkinServices>().GetSkinHaveTime(SkinType::Clothes, Clothes),
            recorded + tuning->SkinAD_CD - clock->ClientNowSeconds());
  EXPECT_EQ(engine::Service<SkinServices>().GetSkinHaveTime(SkinType::Clothes, 9), 0);  // never watched
}

TEST_F(SkinServicesTest, PuttingOnClearsTheNewMarkAndChoosingAgainTakesItOff) {
  SkinServices& skins = engine::Service<SkinServices>();
  for (int i = 0; i < 3; ++i) skins.SetADCount(SkinType::Clothes, Clothes);
  // Starts as true so that the false below proves SetUseSkin wrote to it.
  bool toDefault = true;
  skins.SetUseSkin(SkinType::Clothes, Clothes, toDefault);
  EXPECT_FALSE(toDefault);
  EXPECT_EQ(Data().GetUseSkin(SkinType::Clothes), Clothes);
  EXPECT_FALSE(skins.IsNewSkin(SkinType::Clothes, Clothes));
  EXPECT_FALSE(Data().FindLocalSkin(SkinType::Clothes, Clothes)->IsNew);
  EXPECT_EQ(skins.UseRoleSkin.at(SkinType::Clothes), "Clothes_RoyalGuard");
  EXPECT_FALSE(skins.IsClothesDefaultSkin());

  // Choosing the skin that is already worn works as a switch: the slot returns to its default skin
  // and toDefault reports it.
  skins.SetUseSkin(SkinType::Clothes, Clothes, toDefault);
  EXPECT_TRUE(toDefault);
  EXPECT_EQ(Data().GetUseSkin(SkinType::Clothes), tuning->DefaultSkin.at(SkinType::Clothes));
  EXPECT_TRUE(skins.IsClothesDefaultSkin());
}

TEST_F(SkinServicesTest, RandomClothesFollowTheWeights) {
  SkinServices& skins = engine::Service<SkinServices>();
  struct Case {
    std::vector<int> weights;
    std::vector<int> possible;
  };
  // Weights {0, 0, 5} allow only index 2, and {1, 0, 1} allow 0 and 2 but not 1. When the weights
  // are all zero, the draw falls back to index 0.
  for (const Case& c : {Case{{0, 0, 5}, {2}}, Case{{0, 0, 0}, {0}}, Case{{1, 0, 1}, {0, 2}}}) {
    skins.AllSkinConfig[SkinType::Clothes].clear();
    for (size_t i = 0; i < c.weights.size(); ++i) {
      // Each id equals its position, so the drawn number can be used directly as an index into
      // seen.
      skins.AllSkinConfig[SkinType::Clothes].push_back(Row(static_cast<int>(i), c.weights[i]));
    }
    std::vector<int> seen(c.weights.size(), 0);
    // With two equal weights, the chance that 300 fair draws miss one of them is about 2 in 2^300,
    // so requiring both to turn up does not make the test flaky.
    for (int draw = 0; draw < 300; ++draw) ++seen[static_cast<size_t>(skins.GetRandomSkin(SkinType::Clothes))];
    for (size_t i = 0; i < seen.size(); ++i) {
      bool allowed = std::find(c.possible.begin(), c.possible.end(), static_cast<int>(i)) != c.possible.end();
      EXPECT_EQ(seen[i] > 0, allowed) << "index " << i;
    }
  }
}

TEST_F(SkinServicesTest, ReservedSkinIdsNeverAppearInASlotsList) {
  int total = 0;
  for (const auto& [slot, rows] : engine::Service<SkinServices>().AllSkinConfig) {
    for (const auto& row : rows) {
      EXPECT_TRUE(row->Id < SkinServices::FirstReservedSkinId || row->Id > SkinServices::LastReservedSkinId);
      EXPECT_EQ(static_cast<SkinType>(row->SkinType), slot);
      ++total;
    }
  }
  // Exactly five rows of the table may be missing from the slots, so an ordinary skin that was
  // dropped by mistake fails here. Adding a reserved row means changing this number.
  EXPECT_EQ(total, static_cast<int>(engine::Service<ConfigService>().GetAll<SkinConfig>().size()) - 5);
  EXPECT_GE(engine::Service<SkinServices>().GetSkimCount(SkinType::Clothes), 10);
  EXPECT_GE(engine::Service<SkinServices>().GetSkimCount(SkinType::Map), 5);
}

TEST_F(SkinServicesTest, EveryShippedSkinHasItsEnhancePairAndBundle) {
  for (const auto& row : engine::Service<ConfigService>().GetAll<SkinConfig>()) {
    EXPECT_EQ(row->Enhance.size(), 2u) << row->Id;
    // The pair is a soldier kind and its bonus, as in 0|2 for infantry +2, so the first number
    // must be 0 to 2. The size check above does not stop the test, but at() throws on an empty
    // list.
    EXPECT_GE(row->Enhance.at(0), 0) << row->Id;
    EXPECT_LE(row->Enhance.at(0), 2) << row->Id;
    EXPECT_FALSE(engine::Service<SkinServices>().GetSkinABName(row->ModelID).empty()) << row->Id;
  }
  engine::LogCapture log;
  // An unknown model gives an empty name and a log entry rather than an exception.
  EXPECT_EQ(engine::Service<SkinServices>().GetSkinABName("NoSuchModel"), "");
  EXPECT_TRUE(log.Contains("没有AB资源\nNoSuchModel"));
}

}  // namespace
}  // namespace siege::test
