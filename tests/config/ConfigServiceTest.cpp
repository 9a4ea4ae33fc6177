/*
 * Exercises the registry that maps a row type to its table and a row id to a shared row. PreLoad
 * takes a list of assets, picks out the tables and makes them searchable, after which Get, TryGet
 * and GetAll read from it. One fixture feeds it small tables built in memory, to pin down lookup,
 * missing-table and duplicate rules. The other loads the shipped "Config" bundle and checks the
 * data itself, above all that ids in one table exist in the table they point to.
 */
#include "engine/core/AppPaths.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/DataError.h"
#include "engine/core/ServiceSet.h"
#include "src/config/ConfigAssets.h"
#include "src/config/ConfigCategories.h"
#include "src/config/ConfigService.h"
#include "src/config/DuplicateKeyError.h"
#include "src/resources/ResourcesService.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace siege {
namespace {

// Sets just the two fields the tests compare; the rest, ConfigName included, keep their defaults.
std::shared_ptr<LevelInfoConfig> Level(int id, int coins) {
  auto row = std::make_shared<LevelInfoConfig>();
  row->Id = id;
  row->Coins = coins;
  return row;
}

// Fills only Data. Lookups work once the table has been indexed, which PreLoad takes care of or a
// test does by calling BeginInit.
std::shared_ptr<LevelInfoConfigCategory> Levels(std::vector<std::shared_ptr<LevelInfoConfig>> rows) {
  auto category = std::make_shared<LevelInfoConfigCategory>();
  category->name = "LevelInfoConfig";
  category->Data = std::move(rows);
  return category;
}

class ConfigServiceTest : public test::GameTest {
protected:
  ConfigService& Service() { return engine::Service<ConfigService>(); }
};

TEST_F(ConfigServiceTest, LookupsReturnTheSharedRowsInTableOrder) {
  // A JSON asset is no table, so PreLoad has to pass over it without an error. The level ids are
  // out of numeric order on purpose, to tell table order from sorted order.
  auto junk = std::make_shared<engine::JsonAsset>();
  Service().PreLoad({junk, Levels({Level(10003, 60), Level(10001, 40), Level(10002, 50)})});

  std::shared_ptr<LevelInfoConfig> first = Service().Get<LevelInfoConfig>(10001);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Coins, 40);
  // Compares pointers, not contents: repeated lookups hand out the same row object, so a change
  // made through one is seen by all holders.
  EXPECT_EQ(Service().Get<LevelInfoConfig>(10001), first);
  EXPECT_EQ(Service().TryGet<LevelInfoConfig>(10001), first);
  // With the table present, an unknown id is no error; both calls give null.
  EXPECT_EQ(Service().Get<LevelInfoConfig>(99999), nullptr);
  EXPECT_EQ(Service().TryGet<LevelInfoConfig>(99999), nullptr);

  for (const auto& rows : {Service().GetAll<LevelInfoConfig>(), Service().GetAllList<LevelInfoConfig>()}) {
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row->Id);
    EXPECT_EQ(ids, (std::vector<int>{10003, 10001, 10002}));
  }
  EXPECT_NE(Service().GetCategory(typeid(LevelInfoConfig)), nullptr);
}

// The two lookups differ only when the whole table is absent: Get throws, while TryGet gives null
// as it does for an unknown id.
TEST_F(ConfigServiceTest, MissingTableThrowsForGetAndGetAllAndGivesNullForTryGet) {
  Service().PreLoad({Levels({Level(10001, 40)})});
  const std::string message = "ConfigComponent not found key: siege::SkinConfig";
  // Runs the call and compares the complete exception text, which includes the row type with its
  // namespace.
  auto expectMessage = [&](const std::function<void()>& call, const char* what) {
    try {
      call();
      ADD_FAILURE() << what << ": no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), message) << what;
    }
  };
  expectMessage([&] { Service().Get<SkinConfig>(1); }, "Get");
  expectMessage([&] { Service().GetAll<SkinConfig>(); }, "GetAll");
  expectMessage([&] { Service().GetAllList<SkinConfig>(); }, "GetAllList");
  EXPECT_EQ(Service().TryGet<SkinConfig>(1), nullptr);
  EXPECT_EQ(Service().GetCategory(typeid(SkinConfig)), nullptr);
}

TEST_F(ConfigServiceTest, PreLoadAgainReplacesTheRegistry) {
  Service().PreLoad({Levels({Level(10001, 40)})});
  auto skins = std::make_shared<SkinConfigCategory>();
  // The second call replaces the first set instead of adding to it, so the level table is gone. A
  // registered table without rows gives an empty list and does not throw.
  Service().PreLoad({skins});
  EXPECT_EQ(Service().TryGet<LevelInfoConfig>(10001), nullptr);
  EXPECT_TRUE(Service().GetAll<SkinConfig>().empty());
}

TEST_F(ConfigServiceTest, DuplicatesAreRefusedAndKeepThePreviousRegistry) {
  Service().PreLoad({Levels({Level(10001, 40)})});

  // Two tables for the same row type clash even though their ids, 1 and 2, differ. The next call
  // clashes inside a single table, where id 5 occurs twice.
  EXPECT_THROW(Service().PreLoad({Levels({Level(1, 1)}), Levels({Level(2, 2)})}), DuplicateKeyError);
  EXPECT_THROW(Service().PreLoad({Levels({Level(5, 1), Level(5, 2)})}), DuplicateKeyError);

  // Both failed calls must leave the earlier registry untouched, so the single row 10001 is still
  // found.
  ASSERT_NE(Service().Get<LevelInfoConfig>(10001), nullptr);
  EXPECT_EQ(Service().GetAll<LevelInfoConfig>().size(), 1u);
}

TEST_F(ConfigServiceTest, BeginInitWithADuplicateIdKeepsTheOldIndex) {
  auto levels = Levels({Level(1, 10), Level(2, 20)});
  levels->BeginInit();
  // Data now holds three rows, but the index still has two. GetAll reports 2 after the failed
  // BeginInit, so it reads the index and not Data, and id 1 still leads to the row with 10 coins.
  levels->Data.push_back(Level(1, 30));
  EXPECT_THROW(levels->BeginInit(), DuplicateKeyError);
  EXPECT_EQ(levels->GetAll().size(), 2u);
  EXPECT_EQ(levels->TryGetRow(1)->Coins, 10);
}

// The shipped "Config" bundle.
class ShippedConfigTest : public test::GameTest {
protected:
  void SetUp() override {
    test::GameTest::SetUp();
    // Must come before the bundle is loaded, since its table entries are read through the asset
    // types registered here.
    RegisterConfigAssetTypes();
    auto main = engine::AssetBundle::Load(engine::AppPaths::AssetsDir(), "Config");
    std::vector<std::shared_ptr<engine::Asset>> assets;
    // The keys are dropped because the registry finds a table by its row type and not by its asset
    // name.
    for (const auto& [key, asset] : main->References) assets.push_back(asset);
    engine::Service<ConfigService>().PreLoad(assets);
  }

  ConfigService& Service() { return engine::Service<ConfigService>(); }
};

// GetAll throws for an absent table, so this tells a table that is missing from one that has no
// rows.
TEST_F(ShippedConfigTest, EveryTableLoadsWithRows) {
  EXPECT_FALSE(Service().GetAll<ADTaskConfig>().empty());
  EXPECT_FALSE(Service().GetAll<AIRolePropertyConfig>().empty());
  EXPECT_FALSE(Service().GetAll<AdGroup>().empty());
  EXPECT_FALSE(Service().GetAll<AdScene>().empty());
  EXPECT_FALSE(Service().GetAll<AdUnit>().empty());
  EXPECT_FALSE(Service().GetAll<EquipEntityConfig>().empty());
  EXPECT_FALSE(Service().GetAll<LanguageConfig>().empty());
  EXPECT_FALSE(Service().GetAll<PlayerRolePropertyConfig>().empty());
  EXPECT_FALSE(Service().GetAll<SkinConfig>().empty());
  EXPECT_FALSE(Service().GetAll<SoundConfig>().empty());
  auto first = Service().Get<LevelInfoConfig>(10001);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->LevelIndex, 1);
}

TEST_F(ShippedConfigTest, LevelsNameExistingOpponentStrengthsAndCarryTheirOffers) {
  for (const auto& level : Service().GetAll<LevelInfoConfig>()) {
    // The two lists run in parallel: the strength at a position belongs to the side at the same
    // position, so their lengths must agree. Each strength is an Id in AIRolePropertyConfig.
    EXPECT_EQ(level->HaveGroup.size(), level->GroupLevel.size()) << level->Id;
    for (int strength : level->GroupLevel) {
      EXPECT_NE(Service().Get<AIRolePropertyConfig>(strength), nullptr) << level->Id;
    }
    // A set drops repeats, so {2, 3, 2} would shrink to two entries against a list of three and
    // fail the size check.
    std::set<int> sides(level->HaveGroup.begin(), level->HaveGroup.end());
    EXPECT_EQ(sides.size(), level->HaveGroup.size()) << level->Id << ": a side listed twice";
    for (int side : sides) EXPECT_TRUE(side >= 2 && side <= 6) << level->Id;
    EXPECT_GE(level->LostTips.size(), 2u) << level->Id;
    EXPECT_EQ(level->Upgrades.size(), 2u) << level->Id;
    EXPECT_GT(level->Coins, 0) << level->Id;
  }
}

TEST_F(ShippedConfigTest, SoldierPropertyRowsHoldAllThreePropertiesPerKind) {
  // A generic lambda, because the AI and the player rows are different classes that have the same
  // six lists. Keys must be exactly 1, 2, 3 and each value list must have three entries to match
  // them.
  auto check = [](const auto& row) {
    for (const auto* pair : {&row->InfantryKey, &row->PikemanKey, &row->CavalryKey}) {
      EXPECT_EQ(pair->Vector(), (std::vector<int>{1, 2, 3})) << row->Id;
    }
    for (const auto* values : {&row->InfantryValue, &row->PikemanValue, &row->CavalryValue}) {
      EXPECT_EQ(values->size(), 3u) << row->Id;
    }
  };
  for (const auto& row : Service().GetAll<AIRolePropertyConfig>()) check(row);
  // Starting at 0 makes the first price positive, and the strict comparison makes prices rise from
  // row to row in table order.
  int previousPrice = 0;
  for (const auto& row : Service().GetAll<PlayerRolePropertyConfig>()) {
    check(row);
    EXPECT_GT(row->UpgradeCoins, previousPrice) << row->Id;
    previousPrice = row->UpgradeCoins;
  }
  // Combined levels read rows up to 30 above the highest level that can be bought.
  EXPECT_GT(Service().GetAll<PlayerRolePropertyConfig>().size(), 30u);
}

TEST_F(ShippedConfigTest, SkinsCarryTwoEnhanceNumbersAndANamedText) {
  std::set<int> slots;
  for (const auto& skin : Service().GetAll<SkinConfig>()) {
    EXPECT_EQ(skin->Enhance.size(), 2u) << skin->Id;
    EXPECT_NE(Service().Get<LanguageConfig>(skin->NameID), nullptr) << skin->Id;
    EXPECT_FALSE(skin->ModelID.empty()) << skin->Id;
    slots.insert(skin->SkinType);
  }
  // Set equality works both ways: each type from 0 to 6 needs at least one skin, and no skin may
  // have another type.
  EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  // Id 0 is a real skin row here, so 0 cannot be used to mean "no skin".
  for (int defaultClothes : {0, 3, 5}) {
    auto skin = Service().Get<SkinConfig>(defaultClothes);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->SkinType, 1);
  }
}

TEST_F(ShippedConfigTest, SoundsAndTextsTheGameUsesArePresent) {
  for (int id : {10000, 10004, 10007, 10008, 10009, 10010, 10011, 10012, 10013, 10014, 10015, 10016}) {
    EXPECT_NE(Service().Get<SoundConfig>(id), nullptr) << id;
  }
  for (int id : {100014, 100015, 100016, 100020, 100027, 100049, 100055, 100086, 100092}) {
    auto text = Service().Get<LanguageConfig>(id);
    ASSERT_NE(text, nullptr) << id;
    EXPECT_FALSE(text->English.empty()) << id;
    EXPECT_FALSE(text->ChineseSimplified.empty()) << id;
  }
}

TEST_F(ShippedConfigTest, EveryAdSceneHasAnAndroidGroupWhoseUnitsExist) {
  for (const auto& scene : Service().GetAll<AdScene>()) {
    bool served = false;
    for (const auto& group : Service().GetAll<AdGroup>()) {
      // A group serves a scene when the group types match and it is meant for Android; others are
      // skipped. Every unit id of a matching group must then lead to an AdUnit row.
      if (group->GroupType != scene->GroupType || group->AdUsePlatform != AdUsePlatform::ANDROID) continue;
      served = true;
      for (int unit : group->Units) EXPECT_NE(Service().Get<AdUnit>(unit), nullptr) << group->Id;
    }
    EXPECT_TRUE(served) << scene->Name;
  }
}

// Uses the plain fixture because PreLoad without arguments has to fetch the bundle itself. The
// asset types and the ResourcesService component must both be in place before that call.
TEST_F(ConfigServiceTest, PreLoadReadsTheConfigBundleThroughTheResourceService) {
  RegisterConfigAssetTypes();
  engine::Object* root = engine::World::Create("Root");
  root->AddComponent<ResourcesService>();
  ASSERT_NE(engine::FindService<ResourcesService>(), nullptr);
  Service().PreLoad();
  EXPECT_NE(Service().Get<LevelInfoConfig>(10001), nullptr);
  EXPECT_NE(Service().Get<LanguageConfig>(100014), nullptr);
}

}  // namespace
}  // namespace siege
