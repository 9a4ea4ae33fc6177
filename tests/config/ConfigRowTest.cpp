/*
 * Checks how a table row object is filled from text cells and turned back into text. A test builds
 * a ConfigCells list, passes it to DeSerialize on a row class and then reads the typed fields, so
 * cell order must match the column order of that class. Cells that cannot be parsed surface as
 * engine::DataError with the column and the problem. Further tests cover the IsEmpty flag, Clone
 * with its shared lists, the tab-separated export and bounds checks on list fields. No files or
 * services are involved, and the tests share no state.
 */
#include "engine/core/DataError.h"
#include "src/config/ConfigCategories.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace siege {
namespace {

// Every text becomes a present cell, so "" here means an empty cell and not a null one. Tests that
// need null cells build ConfigCells with std::nullopt themselves.
ConfigCells Cells(std::vector<std::string> texts) { return ConfigCells(texts.begin(), texts.end()); }

// SoundConfig holds an int (SpatialBlend), a float (Duration) and a string
// (ClipName) column; AIRolePropertyConfig an int list and a float list.
ConfigCells SoundCells(const std::string& clip, const std::string& duration, const std::string& blend) {
  // The row has six cells. The Id is fixed at 1 and the last cell is empty, so a failure can only
  // come from the cell under test.
  return Cells({"1", clip, "Sound", duration, blend, ""});
}

TEST(CellParsingTest, IntCellsParseAsDecimalWithEmptyAsZero) {
  // Covers both ends of the int range, an explicit plus sign and surrounding blanks, which are
  // ignored: " 12 " gives 12.
  const std::vector<std::pair<std::string, int>> cases{
      {"", 0}, {"7", 7}, {"-3", -3}, {"+4", 4}, {" 12 ", 12}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}};
  for (const auto& [text, expected] : cases) {
    SoundConfig sound;
    sound.DeSerialize(SoundCells("", "", text));
    EXPECT_EQ(sound.SpatialBlend, expected) << "'" << text << "'";
  }
}

TEST(CellParsingTest, FloatCellsParseAsDecimalWithEmptyAsZero) {
  // Exponent notation is accepted too, so "1e2" reads as 100.
  const std::vector<std::pair<std::string, float>> cases{
      {"", 0.0f}, {"1.5", 1.5f}, {"-0.25", -0.25f}, {"3", 3.0f}, {"1e2", 100.0f}};
  for (const auto& [text, expected] : cases) {
    SoundConfig sound;
    sound.DeSerialize(SoundCells("", text, ""));
    EXPECT_FLOAT_EQ(sound.Duration, expected) << "'" << text << "'";
  }
}

TEST(CellParsingTest, StringCellsTurnBackslashNIntoLineBreaks) {
  // In these C++ literals "a\\nb" is the four characters a, backslash, n, b, and it must come out
  // as three with a real line break. A backslash not followed by n stays as it is, even at the end
  // of the text. With two backslashes before the n, only the second one pairs with it, so one
  // backslash and a line break remain. Blanks around a string are kept, unlike those around a
  // number.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", ""},         {"abc", "abc"},     {"a\\nb", "a\nb"}, {"\\n\\n", "\n\n"},
      {"a\\b", "a\\b"}, {"end\\", "end\\"}, {"\\\\n", "\\\n"}, {" spaced ", " spaced "}};
  for (const auto& [text, expected] : cases) {
    SoundConfig sound;
    sound.DeSerialize(SoundCells(text, "", ""));
    EXPECT_EQ(sound.ClipName, expected) << "'" << text << "'";
  }
}

// An empty cell is an empty list, but as soon as there is a bar the pieces are counted as bars
// plus one. So "|" gives two zeros, and the trailing bar in "-1|2|" adds a third element of 0.
TEST(CellParsingTest, ListCellsSplitAtBarsWithEmptyPiecesAsZero) {
  struct ListCase {
    std::string Text;
    std::vector<int> Ints;
    std::vector<float> Floats;
  };
  const std::vector<ListCase> cases{
      {"", {}, {}},
      {"7", {7}, {7.0f}},
      {"3|5", {3, 5}, {3.0f, 5.0f}},
      {"3||5", {3, 0, 5}, {3.0f, 0.0f, 5.0f}},
      {"|", {0, 0}, {0.0f, 0.0f}},
      {"-1|2|", {-1, 2, 0}, {-1.0f, 2.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    AIRolePropertyConfig property;
    // The same text goes into the int list and the float list, so both parsers are held to the
    // same splitting rule.
    property.DeSerialize(Cells({"1", c.Text, c.Text, "", "", "", ""}));
    EXPECT_EQ(property.InfantryKey, c.Ints) << "'" << c.Text << "'";
    EXPECT_EQ(property.InfantryValue, c.Floats) << "'" << c.Text << "'";
    EXPECT_TRUE(property.PikemanKey.empty());
  }
}

// ConfigName keeps the first cell as text while Id holds the same cell as a number.
TEST(CellParsingTest, ConfigNameIsTheIdCellText) {
  LanguageConfig text;
  text.DeSerialize(Cells({"7", "", "", "one\\ntwo\\n", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(text.English, "one\ntwo\n");
  EXPECT_EQ(text.ConfigName, "7");
  EXPECT_EQ(text.Id, 7);
}

struct BadNumberCase {
  std::vector<std::string> Cells;
  const char* Column;
  const char* Problem;
};

TEST(CellParsingTest, NonNumberInANumberColumnThrowsDataErrorNamingTheColumn) {
  // The other cells of each case are empty and parse as zero, so only the one bad cell can throw.
  // A fraction, a value beyond the int range and trailing letters are all refused rather than cut
  // short.
  const std::vector<BadNumberCase> cases{
      {{"abc", "", "", ""}, "Id", "an integer from -2147483648 to 2147483647, got 'abc'"},
      {{"1", "1.5", "", ""}, "Index", "an integer from -2147483648 to 2147483647, got '1.5'"},
      {{"1", "", "99999999999", ""}, "AdCount", "an integer from -2147483648 to 2147483647, got '99999999999'"},
      {{"1", "", "", "3x"}, "GoldMultiple", "an integer from -2147483648 to 2147483647, got '3x'"},
  };
  for (const auto& c : cases) {
    ADTaskConfig task;
    try {
      task.DeSerialize(Cells(c.Cells));
      // Reached only when DeSerialize did not throw. ADD_FAILURE does not leave the function, so
      // the remaining cases still run.
      ADD_FAILURE() << c.Problem;
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.Field(), c.Column);
      EXPECT_EQ(error.Problem(), c.Problem);
    }
  }

  SoundConfig sound;
  try {
    sound.DeSerialize(Cells({"1", "", "", "fast", "", ""}));
    ADD_FAILURE() << "float column accepted 'fast'";
  } catch (const engine::DataError& error) {
    EXPECT_EQ(error.Field(), "Duration");
    EXPECT_EQ(error.Problem(), "a number from -3.4e38 to 3.4e38, got 'fast'");
  }

  LevelInfoConfig level;
  try {
    level.DeSerialize(Cells({"10001", "1", "1", "2|x", "", "", "", ""}));
    ADD_FAILURE() << "list column accepted '2|x'";
  } catch (const engine::DataError& error) {
    EXPECT_EQ(error.Field(), "HaveGroup");
    // The message must quote the whole cell, '2|x', and not just the bad piece 'x'.
    EXPECT_NE(error.Problem().find("'2|x'"), std::string::npos);
  }
}

TEST(CellParsingTest, EnumerationColumnsKeepTheirNumber) {
  AdUnit unit;
  unit.DeSerialize(Cells({"4", "note", "name", "3", "2", "1", "2", "60", "app", "place", "30"}));
  EXPECT_EQ(unit.Price, AdPrice::Middle);
  EXPECT_EQ(unit.Platform, AdPlatform::Network2);
  EXPECT_EQ(unit.Type, AdType::Video);
  EXPECT_EQ(unit.PlacementId, "place");
  EXPECT_EQ(unit.NoFillWait, 30);

  AdGroup group;
  group.DeSerialize(Cells({"1", "1|2", "5", "1", "", "1"}));
  EXPECT_EQ(group.LoadType, GroupLoadType::Normal);
  EXPECT_EQ(group.AdUsePlatform, AdUsePlatform::ANDROID);
}

// IsEmpty starts out true and is cleared by the first cell that is not null, whatever its content.
TEST(IsEmptyTest, OnlyARowThatSawNoNonNullCellIsEmpty) {
  SkinConfig fresh;
  EXPECT_TRUE(fresh.IsEmpty);
  EXPECT_EQ(fresh.Id, 0);
  EXPECT_TRUE(fresh.Enhance.empty());

  SkinConfig allNull;
  allNull.DeSerialize(ConfigCells(8, std::nullopt));
  EXPECT_TRUE(allNull.IsEmpty);

  SkinConfig emptyTexts;
  // Empty texts leave the Id at zero just as null cells do, yet the row no longer counts as empty.
  // The flag therefore cannot be derived from the field values.
  emptyTexts.DeSerialize(ConfigCells(8, std::string()));
  EXPECT_FALSE(emptyTexts.IsEmpty);
  EXPECT_EQ(emptyTexts.Id, 0);

  // One present cell among seven null ones is enough, wherever it stands, and the null cells raise
  // no error.
  ConfigCells oneText(8, std::nullopt);
  oneText[5] = "icon";
  SkinConfig lastCellOnly;
  lastCellOnly.DeSerialize(oneText);
  EXPECT_FALSE(lastCellOnly.IsEmpty);
  EXPECT_EQ(lastCellOnly.Icon, "icon");
}

TEST(CloneTest, CloneCopiesFieldsAndSharesLists) {
  LevelInfoConfig level;
  level.DeSerialize(Cells({"10003", "3", "10003", "2|3", "2|2", "60", "2|3", "30|2"}));
  // Clone returns the base type, so the cast proves that the copy has the real row class.
  std::shared_ptr<IConfig> copy = level.Clone();
  auto clone = std::dynamic_pointer_cast<LevelInfoConfig>(copy);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone.get(), &level);
  EXPECT_EQ(clone->Id, 10003);
  EXPECT_EQ(clone->Coins, 60);
  EXPECT_EQ(clone->ConfigName, "10003");
  EXPECT_FALSE(clone->IsEmpty);
  // The lists are not copied: both rows refer to the same storage, which keeps a clone cheap.
  EXPECT_TRUE(clone->HaveGroup.SharesStorageWith(level.HaveGroup));
  EXPECT_TRUE(clone->Upgrades.SharesStorageWith(level.Upgrades));
  EXPECT_EQ(clone->CopyValueToExcel(), level.CopyValueToExcel());

  // The base class has no fields to copy or print, so it answers with null and an empty text.
  // Callers holding an IConfig must allow for a null clone.
  IConfig base;
  EXPECT_EQ(base.Clone(), nullptr);
  EXPECT_EQ(base.CopyValueToExcel(), "");
}

TEST(CopyValueToExcelTest, SkinRowPrintsFieldsThenConfigName) {
  SkinConfig skin;
  skin.DeSerialize(Cells({"8", "120008", "1", "Clothes_RoyalGuard", "10", "icon_a", "bundle_a", "0|5"}));
  // Eight columns give nine fields, because ConfigName follows the last column. That is why the Id
  // text 8 stands at both ends.
  EXPECT_EQ(skin.CopyValueToExcel(), "8\t120008\t1\tClothes_RoyalGuard\t10\ticon_a\tbundle_a\t0|5\t8");
}

TEST(CopyValueToExcelTest, FloatsUseShortestFormAndEmptyListsEmptyText) {
  PlayerRolePropertyConfig row;
  row.DeSerialize(Cells({"2", "1|2|3", "12|7.2|0.1", "", "", "1", "1e3", "110"}));
  // The export is normalized and not an echo of the input: "1e3" comes back as 1000, while 7.2 and
  // 0.1 print without float rounding digits. The two empty lists leave nothing between their tabs.
  EXPECT_EQ(row.CopyValueToExcel(), "2\t1|2|3\t12|7.2|0.1\t\t\t1\t1000\t110\t2");

  SoundConfig sound;
  sound.DeSerialize(Cells({"10011", "fight", "Sound", "0.3", "1", "0"}));
  EXPECT_EQ(sound.CopyValueToExcel(), "10011\tfight\tSound\t0.3\t1\t0\t10011");

  ADTaskConfig task;
  task.DeSerialize(Cells({"1", "0", "3", "2"}));
  EXPECT_EQ(task.CopyValueToExcel(), "1\t0\t3\t2\t1");
}

TEST(ConfigListTest, AtThrowsPastTheEnd) {
  SkinConfig skin;
  skin.DeSerialize(Cells({"1", "", "", "", "", "", "", "4"}));
  EXPECT_EQ(skin.Enhance.at(0), 4);
  EXPECT_THROW(skin.Enhance.at(1), std::out_of_range);
}

}  // namespace
}  // namespace siege
