/*
 * Runs the resource service and its object pools against a small test data folder. Bundles are
 * found without regard to letter case, and objects made from them go through pools named after
 * asset and bundle, such as Tower@Build. An object's name is its way back to its pool, so several
 * tests turn on names. The rest covers loading over several frames, folder checks and the errors a
 * bad bundle manifest gives.
 */
#include "support/GameTest.h"

#include "engine/core/DataError.h"
#include "engine/core/ServiceSet.h"
#include "src/base/Define.h"
#include "src/resources/ObjectPoolHelper.h"
#include "src/resources/PathHelper.h"
#include "src/resources/ResourcesService.h"

#include <filesystem>

namespace siege::test {
namespace {

class ResourcesServiceTest : public GameTest {
protected:
  // The assets folder is set before the service exists, so whatever the tests load comes from the
  // test data and not from the game's own.
  void SetUp() override {
    GameTest::SetUp();
    engine::PrefabAsset::RegisterAssetType();
    engine::AppPaths::SetAssetsDir(SIEGELINE_TEST_DATA_DIR);
    engine::Object* root = engine::World::Create("GameController");
    service = root->AddComponent<ResourcesService>();
  }

  // Borrowed: the component sits on the GameController object, and the fixture never deletes it.
  ResourcesService* service = nullptr;
};

TEST_F(ResourcesServiceTest, PublishesItselfAsInstance) { EXPECT_EQ(engine::FindService<ResourcesService>(), service); }

TEST_F(ResourcesServiceTest, LoadBundleIgnoresLetterCaseAndLoadsOnce) {
  service->LoadBundle("Build");
  auto main = service->GetAsset("build");
  service->LoadBundle("BUILD");
  // Comparing with the asset fetched earlier shows that the second LoadBundle kept the first
  // load's result instead of replacing it.
  EXPECT_EQ(service->GetAsset("Build"), main);
  EXPECT_TRUE(service->IsABLoaded("bUiLd"));
  EXPECT_EQ(service->Bundles().size(), 1u);
}

TEST_F(ResourcesServiceTest, BundleFileIsReleasedAfterADelayButAssetsStay) {
  service->LoadBundle("Build");
  // Bundles are keyed by the lower-case name, so at() with "Build" would throw.
  EXPECT_NE(service->Bundles().at("build").assetBundle, nullptr);
  RunFrames(10);  // > 0.1 s
  EXPECT_EQ(service->Bundles().at("build").assetBundle, nullptr);
  EXPECT_NE(service->GetAsset<engine::JsonAsset>("BuildMeg", "Build"), nullptr);
}

// Failures come in two kinds: GetAsset by plain names and GetGameObject throw, while the typed
// GetAsset logs an error and returns null. The thrown text holds the names in lower case, the
// logged one as the caller wrote them.
TEST_F(ResourcesServiceTest, MissingAssetsFailWithTheirNames) {
  try {
    service->GetAsset("Build", "Tower");
    FAIL() << "expected an error for a bundle that was never loaded";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "not found asset: build tower");
  }
  service->LoadBundle("Build");
  engine::LogCapture capture;
  EXPECT_EQ(service->GetAsset<engine::PrefabAsset>("Nope", "Build"), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Nope not in Build"));
  EXPECT_THROW(service->GetGameObject("Build", "Nope"), std::runtime_error);
}

// Two objects taken in a row must differ, since neither has been returned. After first is pushed
// it is the only idle one, so the next request gets it back, active again and moved to the new
// position.
TEST_F(ResourcesServiceTest, BundlePoolReusesReturnedObjects) {
  engine::Object* first = service->GetObjFromBundlePool("Tower", "Build");
  engine::Object* second = service->GetObjFromBundlePool("Tower", "Build");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->name, "Tower@Build");
  EXPECT_EQ(second->name, "Tower@Build");
  EXPECT_EQ(first->GetTransform().Parent(), &Define::Root()->GetTransform());
  EXPECT_EQ(first->GetTransform().ChildCount(), 1u);
  EXPECT_EQ(first->Layer(), 9);

  engine::Service<ObjectPoolHelper>().Push(first);
  EXPECT_FALSE(first->ActiveSelf());
  engine::Object* again = service->GetObjFromBundlePool("Tower", "Build", {5, 0, 1}, {0, 90, 0}, nullptr);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->ActiveInHierarchy());
  EXPECT_NEAR(again->GetTransform().Position().x, 5.0f, 1e-5);
}

// Push finds the pool by the object's current name. With no pool of that name the object has
// nowhere to go, so it is destroyed, and the ObjectRef reads as empty right after the call.
TEST_F(ResourcesServiceTest, ReturningARenamedObjectDestroysIt) {
  engine::Object* tower = service->GetObjFromBundlePool("Tower", "Build");
  engine::ObjectRef ref(tower);
  tower->name = "Renamed";
  engine::LogCapture capture;
  engine::Service<ObjectPoolHelper>().Push(tower);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no such pool Renamed"));
  EXPECT_FALSE(ref);
}

TEST_F(ResourcesServiceTest, PopSkipsDestroyedIdleObjects) {
  engine::Object* a = service->GetObjFromBundlePool("Tower", "Build");
  engine::Object* b = service->GetObjFromBundlePool("Tower", "Build");
  engine::Service<ObjectPoolHelper>().Push(a);
  // b is returned last and then destroyed while idle, leaving a dead entry in the pool. The first
  // Pop must pass over it and give a; the second finds nothing idle and makes a new object, still
  // named after the pool.
  engine::Service<ObjectPoolHelper>().Push(b);
  engine::World::DestroyImmediate(b);
  EXPECT_EQ(engine::Service<ObjectPoolHelper>().Pop("Tower@Build"), a);
  engine::Object* fresh = engine::Service<ObjectPoolHelper>().Pop("Tower@Build");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, a);
  EXPECT_EQ(fresh->name, "Tower@Build");
}

TEST_F(ResourcesServiceTest, AddPoolKeepsTheFirstPoolForAName) {
  engine::Object* templateA = engine::World::Create("Tile");
  engine::Object* templateB = engine::World::Create("Tile");
  ObjectPoolHelper& pools = engine::Service<ObjectPoolHelper>();
  GameObjectPool* first = pools.AddPool(templateA);
  engine::LogCapture capture;
  // A second pool under a taken name is refused with null and a warning, so callers must check the
  // result.
  EXPECT_EQ(pools.AddPool(templateB), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "already have this pool Tile"));
  EXPECT_EQ(pools.GetPool("Tile"), first);
  // With the last argument true a separate pool is made despite the taken name, but lookup by name
  // still gives the first, so the returned pointer is the way to reach it.
  GameObjectPool* loose = pools.AddPool(templateB, "Tile", true);
  EXPECT_NE(loose, first);
  EXPECT_EQ(pools.GetPool("Tile"), first);
  engine::Object* out = nullptr;
  // An unknown name is an ordinary miss here: TryPop returns false and leaves out null, and Pop
  // returns null without throwing.
  EXPECT_FALSE(pools.TryPop("Unknown", out));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(pools.Pop("Unknown"), nullptr);
}

TEST_F(ResourcesServiceTest, AsyncLoadCompletesOnALaterFrameOneEntryAtATime) {
  int completed = 0;
  // The callback can be attached after the call because loading never finishes within it: nothing
  // is complete after one frame, and the second frame brings exactly one completion although the
  // bundle was asked for twice.
  service->LoadBundleAsync("Build")->onComplete = [&] { ++completed; };
  EXPECT_FALSE(ResourcesService::asyncLoadCompleted);
  EXPECT_EQ(service->LoadBundleAsync("build")->assetBundleName, "build");  // same entry
  RunFrames(1);
  EXPECT_EQ(completed, 0);
  RunFrames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(ResourcesService::asyncLoadCompleted);
  EXPECT_TRUE(service->IsABLoaded("Build"));
}

TEST_F(ResourcesServiceTest, CheckPathCreatesOrFails) {
  // The folder is nested, so creating it has to make the parent as well.
  std::string folder = (std::filesystem::path(dataDir) / "a" / "b").string();
  try {
    FileHelper::CheckPath(folder, false);
    FAIL() << "expected an error for a missing folder";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "没有此路径:" + folder);
  }
  FileHelper::CheckPath(folder, true);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(PathHelper::StreamingAssetsPath(), std::string(SIEGELINE_TEST_DATA_DIR) + "/bundles");
}

TEST_F(ResourcesServiceTest, BrokenManifestReportsEveryBadEntry) {
  // Check gathers all the bad entries in one pass and returns them, whereas Load throws, for a
  // broken manifest and an absent one alike.
  std::vector<engine::DataError> problems = engine::AssetBundle::Check(SIEGELINE_TEST_DATA_DIR, "broken");
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].Line(), 2);
  EXPECT_NE(problems[1].Problem().find("duplicate"), std::string::npos);
  EXPECT_NE(problems[2].Problem().find("inside the bundle folder"), std::string::npos);
  EXPECT_THROW(engine::AssetBundle::Load(SIEGELINE_TEST_DATA_DIR, "broken"), engine::DataError);
  EXPECT_THROW(engine::AssetBundle::Load(SIEGELINE_TEST_DATA_DIR, "absent"), engine::DataError);
}

}  // namespace
}  // namespace siege::test
