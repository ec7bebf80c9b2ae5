// The advertisement layer on the mediation back end with a scripted SDK: readiness,
// rewards, the interval rule, the music and the impressions for the analytics side.
#include "Ads/MediationAdsService.h"

#include "GameFramework/GFAdsService.h"
#include "GameFramework/GFIAnalyticsBus.h"
#include "GameFramework/GFIConsentServices.h"
#include "GameFramework/GameFrameworkServiceBindings.h"

#include "AV/AVServiceBindings.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Localize/LocalizeServiceBindings.h"
#include "View/ViewServiceBindings.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hv::testing {
namespace {

// Stands in for the mediation SDK: it records what the ad layer asks and raises no events itself.
// Tests send the events through `listener` and set `ready` by hand, so the two can be made to
// disagree.
struct ScriptedSdk final : IMediationSdk {
  void SetListener(IMediationSdkListener* l) override { listener = l; }
  void SetSdkKey(std::string k) override { key = std::move(k); }
  void InitializeSdk() override { ++initializations; }
  std::string CountryCode() const override { return "JP"; }
  void SetHasUserConsent(bool c) override { consent = c; }
  void LoadRewardedAd(const std::string& unit) override { loads.push_back(unit); }
  bool IsRewardedAdReady(const std::string&) const override { return ready; }
  void ShowRewardedAd(const std::string& unit, const std::string& placement) override { shows.push_back(unit + "/" + placement); }
  std::string Version() const override { return "9.9"; }
  void ShowMediationDebugger() override {}

  IMediationSdkListener* listener = nullptr;
  std::string key;
  int initializations = 0;
  std::optional<bool> consent;
  bool ready = false;
  std::vector<std::string> loads;
  std::vector<std::string> shows;
};

// Keeps an impression as the version, a space and the JSON text, so a test can compare the whole
// record as one string.
struct RecordingBus final : GFAnalyticsBusStandIn {
  void ReportAdImpression(const std::string& version, const std::string& json) override { impressions.push_back(version + " " + json); }
  std::vector<std::string> impressions;
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BindGameFrameworkServices();
    BindAdsServices();
    // Both doubles are registered before a test starts the ad layer, whose events then arrive
    // through the scripted SDK. The raw pointers are kept so that tests can script and inspect
    // them.
    sdk = new ScriptedSdk();
    ServiceLocator::Add<IMediationSdk>(sdk);
    bus = new RecordingBus();
    ServiceLocator::Add<GFIAnalyticsBus>(bus);
    auto* settings = ServiceLocator::Get<MediationSettings>();
    settings->sdkKey = std::string(86, 'k');
    // The tests' events and the expected load requests repeat this id, so a change here has to be
    // made there too.
    settings->rewardedAdUnitId = "0123456789abcdef";
  }
  // The cast holds only while AdsService is bound to the mediation back end; otherwise this
  // dereferences null.
  MediationAdsService& layer() { return *dynamic_cast<MediationAdsService*>(ServiceLocator::Get<AdsService>()); }
  // Started, the SDK initialised and an ad loaded.
  void Ready() {
    // Initialize has to come before the first event, because the script's listener is null until
    // the layer sets it.
    ServiceLocator::Get<GFAdsService>()->Initialize();
    sdk->listener->OnSdkInitialized();
    engine::testing::RunFrames(2);
    // The loaded event does not touch this flag, and a show needs both: the event marks the unit
    // as loaded, the flag is the SDK's own answer.
    sdk->ready = true;
    sdk->listener->OnRewardedAdLoaded("0123456789abcdef", {});
  }

  engine::testing::TestLoop loop_;
  // Constructed before SetUp runs, so the audio, view and localization bindings are in place when
  // the game framework and ad services are bound. It is destroyed before the loop, which is
  // declared above it.
  hv::testing::ServiceLocatorTestScope services_{BindAVServices, BindViewServices, BindLocalizeServices};
  ScriptedSdk* sdk = nullptr;
  RecordingBus* bus = nullptr;
};

TEST_F(AdsTest, TheSdkStartsOnceWithTheConsentAnswerAndTheRewardedUnitAsksForAnAd) {
  ServiceLocator::Get<GFAdsService>()->Initialize();
  // The repeated start must not reach the SDK again, hence the single initialization expected
  // below.
  ServiceLocator::Get<GFAdsService>()->Initialize();
  EXPECT_EQ(sdk->initializations, 1);
  EXPECT_EQ(layer().RewardedVideoAdState(), AdState::NotReady);
  sdk->listener->OnSdkInitialized();
  // A repeated event must not ask for a second ad; the list of loads below has exactly one entry.
  sdk->listener->OnSdkInitialized();
  engine::testing::RunFrames(2);
  EXPECT_EQ(sdk->consent, std::optional<bool>(true));  // the stand-in's open gate
  EXPECT_EQ(sdk->loads, std::vector<std::string>{"0123456789abcdef"});
  EXPECT_EQ(layer().RewardedVideoAdState(), AdState::Loading);
  EXPECT_FALSE(layer().HasRewardedVideoAd()) << "nothing loaded yet";
}

// Runs the same show twice, with and without the reward event. The dismissal ends the show in both
// passes, and the reward alone decides whether its result is true.
TEST_F(AdsTest, AVideoCountsAsWatchedOnlyWhenTheRewardComesBeforeItsDismissal) {
  Ready();
  struct Case {
    bool reward;
    bool watched;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    // The previous pass left the SDK not ready, so an ad is made available again before the next
    // show.
    sdk->ready = true;
    sdk->listener->OnRewardedAdLoaded("0123456789abcdef", {});
    ASSERT_TRUE(ServiceLocator::Get<GFAdsService>()->HasRewardedVideoAd());
    // Counted per pass, since earlier loads stay in the list; the pass must add exactly one.
    const size_t loadsBefore = sdk->loads.size();
    auto showing = ServiceLocator::Get<GFAdsService>()->ShowRewardedVideoAd(std::nullopt);
    engine::testing::RunFrames(2);
    // Some frames have passed, yet the show stays open until the dismissal event arrives.
    EXPECT_FALSE(showing.IsCompleted());
    sdk->ready = false;
    // The reward has to be sent first, because the dismissal settles the result.
    if (c.reward) sdk->listener->OnRewardedAdReceivedReward("0123456789abcdef", {});
    sdk->listener->OnRewardedAdHidden("0123456789abcdef", {});
    ASSERT_TRUE(engine::testing::RunUntil([&] { return showing.IsCompleted(); }, 10));
    EXPECT_EQ(showing.Result(), c.watched) << c.reward;
    EXPECT_EQ(sdk->loads.size(), loadsBefore + 1) << "the next ad is asked for at once";
  }
}

// Covers three ways for a show not to happen: the SDK denies readiness, the fail switch is on, or
// the never-ready switch is on.
TEST_F(AdsTest, AShowIsNotStartedWhileTheSdkReportsTheUnitNotReadyAndTheSwitchesWin) {
  Ready();
  sdk->ready = false;  // the unit's flag says ready, the SDK does not
  auto showing = ServiceLocator::Get<GFAdsService>()->ShowRewardedVideoAd("shop");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return showing.IsCompleted(); }, 5));
  EXPECT_FALSE(showing.Result());
  EXPECT_TRUE(sdk->shows.empty());
  sdk->ready = true;
  auto* ads = ServiceLocator::Get<GFAdsService>();
  ads->SetFailShowAds(true);
  // The fail switch leaves the ad reported as available and makes only the show end with false;
  // the never-ready switch below hides the ad itself.
  EXPECT_TRUE(ads->HasRewardedVideoAd());
  auto failing = ads->ShowRewardedVideoAd("shop");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return failing.IsCompleted(); }, 5));
  EXPECT_FALSE(failing.Result());
  ads->SetFailShowAds(false);
  ads->SetNeverReadyAds(true);
  EXPECT_FALSE(ads->HasRewardedVideoAd());
  // Neither attempt got as far as the SDK's show call.
  EXPECT_TRUE(sdk->shows.empty());
}

TEST_F(AdsTest, AWatchedVideoHoldsInterstitialsBackForTheRewardedInterval) {
  Ready();
  layer().ChangeInterstitialAdIntervalSec(30);
  // One second past the 30 set above, so the interval alone no longer holds an interstitial back.
  engine::testing::AdvanceSeconds(31);
  EXPECT_TRUE(layer().IsIntervalValidTime(false));
  auto showing = ServiceLocator::Get<GFAdsService>()->ShowRewardedVideoAd(std::nullopt);
  engine::testing::RunFrames(1);
  sdk->listener->OnRewardedAdReceivedReward("0123456789abcdef", {});
  sdk->listener->OnRewardedAdHidden("0123456789abcdef", {});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return showing.IsCompleted(); }, 5));
  ASSERT_TRUE(showing.Result());
  engine::testing::AdvanceSeconds(10);
  // About 41 seconds have passed since the interval was set, more than its 30, so it is the video
  // watched 10 seconds ago that makes this false. Passing true gets round that wait.
  EXPECT_FALSE(layer().IsIntervalValidTime(false));
  EXPECT_TRUE(layer().IsIntervalValidTime(true));
  // The back end sets up no interstitial unit: every request ends false at once.
  auto interstitial = layer().ShowInterstitialAdIfPossible("stage", true);
  // Checked without running a frame, so the answer must already be there when the call returns.
  ASSERT_TRUE(interstitial.IsCompleted());
  EXPECT_FALSE(interstitial.Result());
}

TEST_F(AdsTest, APaidImpressionGoesToTheAnalyticsSideAsOneRecordInItsKeyOrder) {
  Ready();
  // The creative id is left empty on purpose: the record must still carry its key with an empty
  // string.
  AdInfo info{"DevNetwork", "0123456789abcdef", "shop", "", 0.0125};
  sdk->listener->OnAdRevenuePaid("REWARDED", "0123456789abcdef", info);
  ASSERT_EQ(bus->impressions.size(), 1u);
  // Compared as text, so key order and number format count too. The version and country come from
  // the scripted SDK, the format from the event's first argument, and the rest from `info`.
  EXPECT_EQ(bus->impressions[0],
            R"(9.9 {"country":"JP","network_name":"DevNetwork","adunit_id":"0123456789abcdef","adunit_format":"REWARDED","placement":"shop","creative_id":"","revenue":0.0125})");
}

TEST_F(AdsTest, TheNetworksFillIsReadOnlyWhenItNamesAUsableAd) {
  // An empty creativeId is accepted, unlike an empty adId in the list below.
  EXPECT_TRUE(AdFill::Parse(R"({"ok":true,"ad":{"adId":"a","networkName":"n","creativeId":"","videoSeconds":3,"revenue":0.1}})"));
  // The cases in order: no ad, an empty id, a negative length, a length above 120, a negative
  // revenue, JSON that is not an object, and an empty body.
  for (const char* bad : {R"({"ok":true,"ad":null})", R"({"ad":{"adId":"","networkName":"n","videoSeconds":3,"revenue":0}})",
                          R"({"ad":{"adId":"a","networkName":"n","videoSeconds":-1,"revenue":0}})",
                          R"({"ad":{"adId":"a","networkName":"n","videoSeconds":999,"revenue":0}})",
                          R"({"ad":{"adId":"a","networkName":"n","videoSeconds":3,"revenue":-2}})", "[]", ""}) {
    EXPECT_FALSE(AdFill::Parse(bad)) << bad;
  }
  // The video is a path on the network's own server; anything else plays a still frame.
  const struct {
    const char* path;
    // The expected videoPath, empty where the path is dropped. The dropped ones fail on a second
    // slash, a missing leading slash, "..", a '?', and again a missing leading slash.
    const char* kept;
  } videos[] = {{"/content/ads/rewarded.mp4", "/content/ads/rewarded.mp4"},
                {"//evil.example/x.mp4", ""},
                {"https://evil.example/x.mp4", ""},
                {"/content/../../etc/passwd", ""},
                {"/content/ads/x.mp4?y=1", ""},
                {"relative.mp4", ""}};
  for (const auto& v : videos) {
    // dump() adds the quotes and any escaping, so the path goes into the body as a valid JSON
    // string.
    const std::string body = std::string(R"({"ad":{"adId":"a","networkName":"n","videoSeconds":3,"revenue":0,"videoPath":)") +
                             nlohmann::json(v.path).dump() + "}}";
    auto fill = AdFill::Parse(body);
    // A dropped path must not cost the ad: the fill still exists and only its videoPath is empty.
    ASSERT_TRUE(fill) << v.path;
    EXPECT_EQ(fill->videoPath, v.kept) << v.path;
  }
}

}  // namespace
}  // namespace hv::testing
