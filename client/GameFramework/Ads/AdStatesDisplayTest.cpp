// The advertisement layer's development overlay: where it appears, how it follows the
// units' states and where its taps go.
#include "GameFramework/Ads/AdStatesDisplay.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/UI/Canvas.h"

#include <gtest/gtest.h>

namespace hv::testing {
namespace {

// A scripted back end: the banner and rewarded states can be set by a test, the interstitial one
// stays Loading, and the empty show methods never report an end. Neither full-screen kind is ever
// available, so a show request returns false before it pauses the music.
class ScriptedAds final : public AdsService {
 public:
  ScriptedAds() : AdsService(ServiceLocator::Get<AudioService>(), {}) {}
  AdState BannerAdState() const override { return banner; }
  AdState InterstitialAdState() const override { return AdState::Loading; }
  AdState RewardedVideoAdState() const override { return rewarded; }

  AdState banner = AdState::NotReady;
  AdState rewarded = AdState::Loading;
  int debugViews = 0;

 protected:
  void ShowBannerAdImpl() override {}
  void HideBannerAdImpl() override {}
  bool HasInterstitialAdImpl() override { return false; }
  void PreloadInterstitialAdImpl() override {}
  void ShowInterstitialAdImpl(const std::string&) override {}
  bool HasRewardedVideoAdImpl() override { return false; }
  void PreloadRewardedVideoAdImpl() override {}
  void ShowRewardedVideoAdImpl(const std::string&) override {}
  void ShowDebugViewImpl() override { ++debugViews; }
};

class AdStatesDisplayTest : public DialogFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first because the constructor of ScriptedAds looks up AudioService in
    // the locator.
    DialogFixture::SetUp();
    ads_ = new ScriptedAds();
    ServiceLocator::Add<AdsService>(ads_);
  }
  engine::Canvas* MakeDebugCanvas() {
    auto* menu = ServiceLocator::Get<DebugMenuService>();
    menu->ApplyCanvasSettings();
    return menu->DebugMenuCanvas();
  }
  AdStatesDisplay* Overlay() { return engine::SceneManager::Instance().FindFirstObjectByType<AdStatesDisplay>(); }

  ScriptedAds* ads_ = nullptr;
};

TEST_F(AdStatesDisplayTest, TheOverlayShowsEachUnitsStateAndRecoloursWhenOneChanges) {
  engine::Canvas* canvas = MakeDebugCanvas();
  ASSERT_NE(canvas, nullptr);
  // The canvas already exists here, so Initialize creates the overlay within the call and no frame
  // has to run before the lookup.
  ads_->Initialize();
  AdStatesDisplay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->object().parent(), &canvas->object());
  EXPECT_EQ(ads_->AdStatesDisplayObject(), &overlay->object());
  ads_->ShowAdStatesDisplay();
  EXPECT_EQ(canvas->object().GetComponentsInChildren<AdStatesDisplay>().size(), 1u) << "shown once";

  auto colour = [overlay](int i) { return overlay->Background(i)->color(); };
  EXPECT_EQ(colour(0), engine::Color(1, 0, 0, 0.5f));
  EXPECT_EQ(colour(1), engine::Color(1, 1, 0, 0.5f));
  EXPECT_EQ(colour(2), engine::Color(1, 1, 0, 0.5f));
  EXPECT_EQ(overlay->Text(2)->text(), "R");
  ads_->rewarded = AdState::Ready;
  engine::testing::RunFrames(1);
  // Only the rewarded cell moves from yellow to green; the banner cell must keep its red.
  EXPECT_EQ(colour(2), engine::Color(0, 1, 0, 0.5f));
  EXPECT_EQ(colour(0), engine::Color(1, 0, 0, 0.5f));

  engine::UiTestDriver ui;
  // The click travels through the overlay's stream to ShowDebugViewImpl, which raises the counter
  // from 0 to 1.
  ui.Click(overlay->object().transform().Find("AdStates")->owner());
  EXPECT_EQ(ads_->debugViews, 1) << "a tap opens the network's debugging screen";

  ads_->HideAdStatesDisplay();
  engine::testing::RunFrames(1);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(ads_->AdStatesDisplayObject(), nullptr);
}

TEST_F(AdStatesDisplayTest, WithoutTheDebugCanvasTheOverlayWaitsForItAndOnlyInDevelopmentBuilds) {
  // With no canvas yet, Initialize starts the waiting task instead of creating the overlay.
  ads_->Initialize();
  engine::testing::RunFrames(2);
  EXPECT_EQ(Overlay(), nullptr);
  MakeDebugCanvas();
  engine::testing::RunFrames(2);
  EXPECT_NE(Overlay(), nullptr);

  // The first service's overlay is removed so that the last lookup could only find one made by the
  // second. Its waiting task does not bring it back, as it has already seen this canvas.
  ads_->HideAdStatesDisplay();
  auto* release = new ScriptedAds();
  ServiceLocator::Add<AdsService>(release);
  // Initialize reads this flag, so it is switched off before the call and restored before the
  // final check, which leaves later tests in a development build.
  engine::Debug::SetDebugBuild(false);
  release->Initialize();
  engine::testing::RunFrames(2);
  engine::Debug::SetDebugBuild(true);
  EXPECT_EQ(Overlay(), nullptr) << "a release build has no overlay";
}

}  // namespace
}  // namespace hv::testing
