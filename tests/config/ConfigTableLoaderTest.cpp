/*
 * Checks the path from tab-separated text to an indexed table object. ConfigTableLoader::Parse
 * takes a row class name, the text and a path used for error messages, checks the header against
 * the columns of the class and then reads one row per line. The first group of tests calls it
 * directly with text, covering accepted layouts, the place named in each error and a pass over the
 * row classes. The second group writes a manifest and table files to disk and loads them as a
 * bundle, where the "table" asset type leads to the same parsing.
 */
#include "engine/core/AssetBundle.h"
#include "engine/core/DataError.h"
#include "src/config/ConfigAssets.h"
#include "src/config/ConfigCategories.h"
#include "src/config/ConfigTableLoader.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace siege {
namespace {

constexpr const char* TaskHeader = "Id\tIndex\tAdCount\tGoldMultiple\n";
constexpr const char* TaskPath = "bundles/config/ADTaskConfig.tsv";

// The cast gives null if Parse returned a table of another class, hence the ASSERT_NE in the
// callers. Exceptions from Parse pass through to the test.
std::shared_ptr<ADTaskConfigCategory> ParseTasks(const std::string& text) {
  return std::dynamic_pointer_cast<ADTaskConfigCategory>(ConfigTableLoader::Parse("ADTaskConfig", text, TaskPath));
}

TEST(ConfigTableLoaderTest, ReadsRowsInFileOrderAcrossLineEndingsAndBlankLines) {
  // Mixes what different editors produce: a UTF-8 byte order mark, both kinds of line ending,
  // blank lines between rows and a last line without a line break. If the mark were not stripped,
  // the first column name would not match "Id".
  std::string text = std::string("\xEF\xBB\xBF") + "Id\tIndex\tAdCount\tGoldMultiple\r\n" + "5\t0\t3\t2\r\n" + "\n" +
                     "2\t1\t5\t\r\n" + "\r\n" + "9\t2\t8\t4";
  auto tasks = ParseTasks(text);
  ASSERT_NE(tasks, nullptr);
  ASSERT_EQ(tasks->Data.size(), 3u);
  std::vector<int> ids;
  for (const auto& row : tasks->GetAllRows()) ids.push_back(row->Id);
  EXPECT_EQ(ids, (std::vector<int>{5, 2, 9}));
  // Row 2 ends in a tab, which stands for an empty fourth cell. That cell still counts and reads
  // as 0.
  EXPECT_EQ(tasks->TryGetRow(2)->GoldMultiple, 0);
  EXPECT_EQ(tasks->TryGetRow(9)->AdCount, 8);
  EXPECT_EQ(tasks->TryGetRow(5)->ConfigName, "5");
  EXPECT_EQ(tasks->TryGet(7), nullptr);
}

TEST(ConfigTableLoaderTest, TableWithOnlyAHeaderHasNoRows) {
  // A header alone, even with blank lines after it, is a valid table. The result is an empty
  // category and not null.
  for (const std::string& text : {std::string(TaskHeader), std::string(TaskHeader) + "\n\n"}) {
    auto tasks = ParseTasks(text);
    ASSERT_NE(tasks, nullptr);
    EXPECT_TRUE(tasks->Data.empty());
    EXPECT_TRUE(tasks->GetAll().empty());
  }
}

TEST(ConfigTableLoaderTest, StringCellKeepsItsTextAndTurnsBackslashNIntoLineBreak) {
  auto category =
      ConfigTableLoader::Parse("AdScene", "Id\tName\tGroupType\tGDTID\n3\tScreen\t2\tline\\none\n", "s.tsv");
  auto scenes = std::dynamic_pointer_cast<AdSceneCategory>(category);
  ASSERT_NE(scenes, nullptr);
  EXPECT_EQ(scenes->TryGetRow(3)->Name, "Screen");
  EXPECT_EQ(scenes->TryGetRow(3)->GDTID, "line\none");
}

// Field is empty when the error concerns the whole line rather than one column.
struct BadTableCase {
  const char* What;
  std::string Text;
  int Line;
  std::string Field;
  std::string Problem;  // a part of the expected problem text
};

TEST(ConfigTableLoaderTest, BadTablesThrowDataErrorWithFileLineAndColumn) {
  const std::string header = TaskHeader;
  const std::vector<BadTableCase> cases{
      {"empty file", "", 1, "", "a header line"},
      {"misnamed column", "Id\tIdx\tAdCount\tGoldMultiple\n", 1, "Index", "named 'Index', got 'Idx'"},
      {"missing column", "Id\tIndex\tAdCount\n", 1, "GoldMultiple", "got nothing"},
      {"extra column", "Id\tIndex\tAdCount\tGoldMultiple\tBonus\n", 1, "Bonus", "4 columns"},
      {"columns out of order", "Id\tAdCount\tIndex\tGoldMultiple\n", 1, "Index", "got 'AdCount'"},
      {"too few cells", header + "1\t0\t3\t2\n2\t1\t5\n", 3, "", "4 tab-separated cells, got 3"},
      {"trailing tab adds a cell", header + "1\t0\t3\t2\t\n", 2, "", "4 tab-separated cells, got 5"},
      {"not a number", header + "1\t0\t3\t2\n\n2\t1\tabc\t2\n", 4, "AdCount",
       "an integer from -2147483648 to 2147483647, got 'abc'"},
      {"id not a number", header + "x1\t0\t3\t2\n", 2, "Id", "an integer from -2147483648 to 2147483647, got 'x1'"},
      {"duplicate id", header + "1\t0\t3\t2\n2\t1\t5\t3\n1\t2\t8\t4\n", 4, "Id", "got 1 again (first on line 2)"},
  };
  for (const auto& c : cases) {
    try {
      ParseTasks(c.Text);
      ADD_FAILURE() << c.What << ": no error";
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.File(), TaskPath) << c.What;
      EXPECT_EQ(error.Line(), c.Line) << c.What;
      EXPECT_EQ(error.Field(), c.Field) << c.What;
      EXPECT_NE(error.Problem().find(c.Problem), std::string::npos) << c.What << ": " << error.Problem();
    }
  }
}

// Pins the whole message, whose parts are joined as file:line: column: problem.
TEST(ConfigTableLoaderTest, ErrorMessageNamesFileLineAndColumn) {
  try {
    ParseTasks(std::string(TaskHeader) + "1\t0\tthree\t2\n");
    FAIL() << "no error";
  } catch (const engine::DataError& error) {
    EXPECT_STREQ(error.what(),
                 "bundles/config/ADTaskConfig.tsv:2: AdCount: an integer from -2147483648 to 2147483647, got 'three'");
  }
}

TEST(ConfigTableLoaderTest, UnknownRowClassIsADataError) {
  // An unknown class name is reported as bad data, the same kind of error as a bad cell, so
  // callers need only one handler.
  EXPECT_THROW(ConfigTableLoader::Parse("NoSuchConfig", TaskHeader, "x.tsv"), engine::DataError);
  EXPECT_EQ(ConfigTableLoader::RowNames().size(), 11u);
}

// Pairs the name the loader knows a class by with its column names, so the test below can build a
// fitting table without spelling out headers.
template <typename Row>
std::pair<std::string, std::vector<std::string>> Columns() {
  return {std::string(Row::TypeName), Row::Columns()};
}

TEST(ConfigTableLoaderTest, EveryRowClassReadsItsHeaderAndExportsOneFieldPerColumn) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> tables{
      Columns<ADTaskConfig>(),
      Columns<AIRolePropertyConfig>(),
      Columns<AdGroup>(),
      Columns<AdScene>(),
      Columns<AdUnit>(),
      Columns<EquipEntityConfig>(),
      Columns<LanguageConfig>(),
      Columns<LevelInfoConfig>(),
      Columns<PlayerRolePropertyConfig>(),
      Columns<SkinConfig>(),
      Columns<SoundConfig>(),
  };
  // A row class added to the loader but not to this list makes the sizes differ, so it cannot go
  // untested unnoticed.
  ASSERT_EQ(tables.size(), ConfigTableLoader::RowNames().size());
  for (const auto& [rowName, columns] : tables) {
    std::string header;
    std::string row;
    for (size_t i = 0; i < columns.size(); ++i) {
      header += (i > 0 ? "\t" : "") + columns[i];
      // Only the Id is filled, so four columns give "42" followed by three tabs. The std::string
      // wrapper is needed because two C string pointers cannot be added.
      row += (i > 0 ? "\t" : "") + std::string(i == 0 ? "42" : "");
    }
    auto category = ConfigTableLoader::Parse(rowName, header + "\n" + row + "\n", rowName + ".tsv");
    ASSERT_NE(category, nullptr) << rowName;
    ASSERT_EQ(category->GetAll().size(), 1u) << rowName;
    std::shared_ptr<IConfig> loaded = category->TryGet(42);
    ASSERT_NE(loaded, nullptr) << rowName;
    EXPECT_FALSE(loaded->IsEmpty) << rowName;
    // One field per column, then ConfigName.
    std::string line = loaded->CopyValueToExcel();
    // ConfigName comes on top of the columns, so the number of tabs equals the number of columns:
    // four columns make five fields and four tabs.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), static_cast<long>(columns.size())) << rowName << ": " << line;
    EXPECT_EQ(line.substr(0, 3), "42\t") << rowName;
    EXPECT_EQ(line.substr(line.size() - 3), "\t42") << rowName;
    auto clone = loaded->Clone();
    ASSERT_NE(clone, nullptr) << rowName;
    // typeid on the objects, not on the pointers, compares their real classes. It fails for a row
    // class whose Clone yields some other type.
    EXPECT_EQ(typeid(*clone), typeid(*loaded)) << rowName;
  }
}

// Bundles read through the registered "table" asset type.
class ConfigBundleTest : public test::GameTest {
protected:
  // The base SetUp runs before dataDir is read. The manifest and the table files then live
  // together in bundles/tables.
  void SetUp() override {
    test::GameTest::SetUp();
    RegisterConfigAssetTypes();
    bundleDir = std::filesystem::path(dataDir) / "bundles" / "tables";
    std::filesystem::create_directories(bundleDir);
  }

  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps line breaks as written on every platform. Opening the file again replaces
    // its content, which lets a test rewrite the manifest for each case.
    std::ofstream out(bundleDir / name, std::ios::binary);
    out << text;
  }

  std::filesystem::path bundleDir;
};

TEST_F(ConfigBundleTest, TableEntryLoadsItsFileAsTheRowClassCategory) {
  Write("tables.json",
        R"({"assets": [{"key": "Tasks", "type": "table", "row": "ADTaskConfig", "file": "tasks.tsv"}]})");
  Write("tasks.tsv", std::string(TaskHeader) + "1\t0\t3\t2\n2\t1\t5\t3\n");
  // The directory and the manifest are lower case while the bundle is requested as "Tables", so
  // the case of the name must not matter.
  auto main = engine::AssetBundle::Load(dataDir, "Tables");
  auto tasks = std::dynamic_pointer_cast<ADTaskConfigCategory>(main->Find("Tasks"));
  ASSERT_NE(tasks, nullptr);
  // The table takes its name from the manifest key, while "row" alone decides its class. GetAll
  // already finds both rows, so loading also builds the index.
  EXPECT_EQ(tasks->name, "Tasks");
  EXPECT_EQ(tasks->ConfigType(), std::type_index(typeid(ADTaskConfig)));
  EXPECT_EQ(tasks->GetAll().size(), 2u);
}

// Faults in the entry itself are blamed on the manifest, with Field as key and property, such as
// "T.row". Once the table file has been opened, errors name that file and its column instead. A
// file that does not exist still counts as a fault of the entry, so it is reported as "T.file".
TEST_F(ConfigBundleTest, BadTableEntriesNameTheManifestOrTheTableFile) {
  struct EntryCase {
    const char* What;
    std::string Entry;
    std::string File;  // expected DataError file, relative to the bundle
    std::string Field;
  };
  Write("bad.tsv", std::string(TaskHeader) + "1\t0\tthree\t2\n");
  const std::vector<EntryCase> cases{
      {"no row", R"({"key": "T", "type": "table", "file": "bad.tsv"})", "tables.json", "T.row"},
      {"unknown row", R"({"key": "T", "type": "table", "row": "Nope", "file": "bad.tsv"})", "tables.json", "T.row"},
      {"no file", R"({"key": "T", "type": "table", "row": "ADTaskConfig"})", "tables.json", "T.file"},
      {"missing file", R"({"key": "T", "type": "table", "row": "ADTaskConfig", "file": "gone.tsv"})", "tables.json",
       "T.file"},
      {"bad cell", R"({"key": "T", "type": "table", "row": "ADTaskConfig", "file": "bad.tsv"})", "bad.tsv", "AdCount"},
  };
  for (const auto& c : cases) {
    Write("tables.json", R"({"assets": [)" + c.Entry + "]}");
    try {
      // The same bundle is loaded again for each case, so a failed load must not stop the next one
      // from reading the new manifest.
      engine::AssetBundle::Load(dataDir, "tables");
      ADD_FAILURE() << c.What << ": no error";
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.File(), (bundleDir / c.File).string()) << c.What;
      EXPECT_EQ(error.Field(), c.Field) << c.What;
    }
  }
}

}  // namespace
}  // namespace siege
