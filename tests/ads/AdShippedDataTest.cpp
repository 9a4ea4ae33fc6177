/*
 * Starts the game with its own tables and build settings and checks that the advertising works
 * with that data. Boot runs the real start-up and then puts the recorders back in place of the
 * services it bound. The tests go from the structure of the tables to a full advertisement, and
 * they depend on the shipped prices, placements and delays, so a change to those tables can fail
 * them without any change in code.
 */
#include "engine/core/ServiceSet.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/GameController.h"
#include "tests/ads/AdTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace siege::test {
namespace {

// The places the windows ask for; "Screen" is the interstitial one.
const std::vector<std::string> RewardedPlaces = {"StartGame", "DoubleVictory", "Resurgence", "Upgrades",
                                                 "BuySkin",   "BuyMap",        "BuyCoin",    "VictorTenfoldGold"};

class AdShippedDataTest : public AdsTest {
protected:
  // The real start-up with the shipped tables and build settings.
  void Boot() {
    RegisterAssetTypes();
    engine::Object* root = engine::World::Create("GameController");
    root->AddComponent<ResourcesService>();
    controller = root->AddComponent<GameController>();
    RunFrames(1, FrameSeconds);
    ASSERT_TRUE(controller->IsInit);
    // The message is evaluated only when the check fails, so the error is read only when there is
    // one.
    ASSERT_FALSE(controller->StartupError().has_value()) << *controller->StartupError();
    // The start-up binds the real services; these tests watch the advertising code's calls.
    AdHooks& hooks = engine::Service<AdHooks>();
    hooks.SetPlayerData(playerData);
    hooks.SetUi(ui);
    hooks.SetAudio(audio);
    hooks.SetTracking(tracking);
  }
  GameController* controller = nullptr;
};

TEST_F(AdShippedDataTest, StartUpInitialisesTheFacadeAndTheWaterfall) {
  Boot();
  EXPECT_TRUE(engine::Service<SDKHelper>().IsInit());
  EXPECT_TRUE(Waterfall().IsInit());
  ASSERT_NE(engine::FindService<SDKConfig>(), nullptr);
  EXPECT_NE(engine::World::Find(AdGroupController::RunnerName), nullptr);
}

TEST_F(AdShippedDataTest, EveryPlaceHasAWaterfallOnTheServedNetwork) {
  Boot();
  std::vector<std::string> places = RewardedPlaces;
  places.push_back(SDKHelper::InterstitialScene);
  for (const std::string& place : places) {
    SCOPED_TRACE(place);
    // A null result means that the tables give the place no groups at all.
    const std::vector<AdGroupUse>* groups = Waterfall().GroupsOf(place);
    ASSERT_NE(groups, nullptr);
    bool dear = false;
    bool cheap = false;
    for (const AdGroupUse& group : *groups) {
      // The group's row lists unit ids, while _adUnitDatas holds the units found for them. Equal
      // sizes mean that no id was left without a unit.
      EXPECT_EQ(group._adUnitDatas.size(), group.AdGroup->Units.size()) << "group " << group.Id() << " names a unit";
      for (const auto& unit : group._adUnitDatas) {
        EXPECT_EQ(static_cast<int>(unit->Platform), PlatformController::ServedPlatform);
        AdType expected = place == SDKHelper::InterstitialScene ? AdType::Screen : AdType::Video;
        EXPECT_EQ(unit->Type, expected) << unit->PlacementId;
      }
      // The first entry of PriceTuple divides the groups: a price equal to it already counts as
      // dear. Dear groups are left out of the preload, so each place needs a cheap one to have an
      // ad ready.
      dear = dear || group.Price() >= AdGroupController::PriceTuple[0];
      cheap = cheap || group.Price() < AdGroupController::PriceTuple[0];
    }
    EXPECT_TRUE(cheap) << "something is preloaded for the place";
    if (place != SDKHelper::InterstitialScene) {
      EXPECT_TRUE(dear) << "a high-price group is tried first";
    }
  }
}

TEST_F(AdShippedDataTest, ShippedSettingsPreloadEveryPlaceAndPlayAFullAdvertisement) {
  Boot();
  RunSeconds(4.0);
  EXPECT_FALSE(engine::Service<SDKHelper>().IsHaveAd("StartGame")) << "the first preload comes after 5 s";
  // Brings the time to about 6.5 s, past the first preload at 5 s and the load that follows it.
  RunSeconds(2.5);
  for (const std::string& place : RewardedPlaces) EXPECT_TRUE(engine::Service<SDKHelper>().IsHaveAd(place)) << place;
  EXPECT_TRUE(engine::Service<SDKHelper>().IsHaveAd(SDKHelper::InterstitialScene));

  std::vector<bool> results;
  engine::Service<SDKHelper>().ShowAd("BuySkin", [&](bool success) { results.push_back(success); });
  // The dear group was not preloaded, so its load starts with the show and has to finish in this
  // span.
  RunSeconds(1.3);
  ASSERT_TRUE(Overlay().Visible()) << "the high-price group loads within the wait and is shown";
  EXPECT_EQ(Overlay().PlacementId(), "rewarded_high");
  EXPECT_TRUE(ui->maskOpen);
  RunSeconds(5.3);
  EXPECT_FALSE(Overlay().Visible());
  // A list of exactly one true proves that the callback ran once and reported success.
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_EQ(playerData->taskSteps, (std::vector<bool>{true}));
  EXPECT_FALSE(ui->maskOpen);
}

}  // namespace
}  // namespace siege::test
