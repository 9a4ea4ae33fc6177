/*
 * Hands bad data to the save, prefab and bundle loaders and checks how each reacts: saved numbers
 * that do not fit give defaults, while wrong prefab members and bundle names raise DataError. The
 * cases run in loops under SCOPED_TRACE, so a failure names its case.
 */
#include "support/GameTest.h"

#include "engine/core/AssetBundle.h"
#include "engine/core/DataError.h"
#include "engine/core/Prefab.h"
#include "src/config/StringHelper.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/LocalDataKinds.h"
#include "src/player/PlayerRecords.h"
#include "src/player/SaveCipher.h"

#include <nlohmann/json.hpp>

namespace siege::test {
namespace {

class LoaderFaultTest : public GameTest {};

// Numbers no entry can hold fall back to the entry's default instead of converting out of range.
TEST_F(LoaderFaultTest, SavedNumbersOutsideTheEntrysRangeGiveItsDefault) {
  struct Case {
    const char* member;
    const char* json;
  };
  const Case cases[] = {
      {"huge fraction", "1e50"},
      {"huge negative fraction", "-1e50"},
      {"integer past int", "3000000000"},
      {"integer below int", "-3000000000"},
      {"unsigned past int64", "18446744073709551615"},
  };
  DataSaveHelper::LoadData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // The number goes in twice: as a plain member and inside a record, which is JSON text within a
    // string and so needs escaped quotes. Level 4 is fine, so an empty result shows that one bad
    // field drops the record.
    std::string text =
        std::string(R"({"gold":)") + c.json + R"(,"roles":"{\"Infantry\":{\"ID\":)" + c.json + R"(,\"Level\":4}}"})";
    // The import succeeds because the text is a proper object; the range matters only when an
    // entry is read.
    ASSERT_TRUE(DataSaveHelper::ReWriteAllData(SaveCipher::Encode(text)));
    EXPECT_EQ(DataSaveHelper::GetInt("gold", 7), 7);
    LocalDataDic<RoleType, LocalRoleData> roles("roles", {});
    EXPECT_TRUE(roles.Value().empty()) << "a record with an unfit field starts over";
  }
  ASSERT_TRUE(DataSaveHelper::ReWriteAllData(SaveCipher::Encode(R"({"gold":2147483647,"low":-2147483648.5})")));
  EXPECT_EQ(DataSaveHelper::GetInt("gold", 7), 2147483647) << "the limits themselves still load";
  // Dropping the fraction from -2147483648.5 gives the lowest int, so it still fits. The limit is
  // written as a subtraction because 2147483648 itself does not fit an int.
  EXPECT_EQ(DataSaveHelper::GetInt("low", 7), -2147483647 - 1);
}

// Members Build reads with a default must be of the right kind, or the prefab is bad data.
TEST_F(LoaderFaultTest, PrefabMembersOfTheWrongKindAreReportedAsBadData) {
  const char* cases[] = {
      R"(7)",
      R"({"name": 3})",
      R"({"layer": "ten"})",
      R"({"layer": 1.5})",
      R"({"tag": false})",
      R"({"active": 1})",
      R"({"children": [5]})",
      R"({"children": [{"name": []}]})",
      R"({"components": [{"type": "BoxCollider", "enabled": "yes"}]})",
      R"({"components": [{"type": "ParticleSystem", "loop": 1.0}]})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Built outside the EXPECT_THROW, so the constructor has to accept the bad data and leave the
    // complaint to Validate.
    engine::PrefabAsset prefab(nlohmann::json::parse(text), "test.json:prefab");
    EXPECT_THROW(prefab.Validate(), engine::DataError);
  }
  // A correct prefab shows that Validate does not simply refuse everything.
  engine::PrefabAsset good(nlohmann::json::parse(R"({"name": "a", "layer": 10, "tag": "House", "active": false,
                                                    "children": [{"name": "b"}]})"),
                           "test.json:prefab");
  EXPECT_NO_THROW(good.Validate());
}

// Bundle names come from data (sound keys name theirs); none may lead out of the bundles folder.
TEST_F(LoaderFaultTest, BundleNamesWithFoldersAreRefused) {
  const std::string assets = SIEGELINE_SOURCE_DATA_DIR;
  // Proves that the folder is right; with a wrong one, the refusals below would pass for any name.
  ASSERT_TRUE(engine::AssetBundle::Exists(assets, "Config"));
  // "config/../config" ends up back in the bundles folder and is refused all the same, so the form
  // of the name decides, not where the path leads.
  for (const char* name : {"../bundles/config", "config/../config", "..", ".", "", "/etc", "a\\b"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(engine::AssetBundle::Exists(assets, name));
    EXPECT_THROW((void)engine::AssetBundle::Load(assets, name), engine::DataError);
  }
}

}  // namespace
}  // namespace siege::test
