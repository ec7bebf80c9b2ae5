// The settings, consent, analytics and advertisement paths of the app against the
// development server: the settings opened from the HUD change what they control, a
// refusal at first start keeps every event from its collector until the user consents in
// the privacy settings, and a rewarded video plays through its network.
#include "App/AppShellTestSupport.h"

#include "Core/UI/Hud/InGameUIController.h"
#include "Core/Services/Ads/WatchAdsService.h"
#include "GameFramework/GFAdsService.h"
#include "GameFramework/GFAnalyticsService.h"
#include "GameFramework/Presets/Dialog/DisplaySettings.h"
#include "GameFramework/Presets/Dialog/GFIFooterActions.h"
#include "GameFramework/Presets/Dialog/SoundSettings.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"
#include "Privacy/GDPRDialog.h"
#include "Privacy/GDPRService.h"
#include "Privacy/PrivacySettingsService.h"

#include "AV/AudioService.h"
#include "AV/AudioSettingsService.h"
#include "AV/VibrationSettingsService.h"
#include "Ads/FakeAdsDialog.h"
#include "App/ClientShell.h"
#include "App/Scenes/Area/AreaArrivalPresenter.h"
#include "App/Scenes/Area/AreaScene.h"
#include "App/Scenes/SignUp/SignUpPresenter.h"
#include "Base/Settings/SettingsService.h"
#include "Localize/LanguageServiceImpl.h"
#include "Localize/LocaleService.h"
#include "Localize/LocalizedText.h"
#include "Localize/View/LanguageDialog.h"
#include "View/UI/DialogService.h"
#include "View/UI/ScrollableMessageDialog.h"

#include "engine/Audio/AudioMixer.h"
#include "engine/Media/VideoPlayer.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

namespace hv::testing {
namespace {

class InGermany final : public LocaleServiceImpl {
 public:
  std::string GetLocaleCode() override { return "DE"; }
};

class SettingsFlowTest : public AppShellFixture {
 protected:
  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  template <class D>
  static D* Loaded() {
    auto* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
    auto* d = loader ? loader->GetLoadedDialog<D>() : nullptr;
    return d && d->IsShowing() ? d : nullptr;
  }
  std::vector<nlohmann::json> Collected(const std::string& sdk, const std::string& call) {
    std::vector<nlohmann::json> found;
    for (const auto& body : Server().Requests().BodiesFor("/analytics/collect")) {
      auto record = nlohmann::json::parse(body);
      if (record["sdk"] == sdk && record["call"] == call) found.push_back(record["args"]);
    }
    return found;
  }
  void SetPersonalData(bool on) {
    auto flow = ServiceLocator::Get<GFIFooterActions>()->ShowPrivacySettingsAsync();
    ASSERT_TRUE(RunUntil([] { return Loaded<PrivacySettingsDialog>() != nullptr; }));
    Loaded<PrivacySettingsDialog>()->personalDataToggleButton()->SetIsOn(on);
    Loaded<PrivacySettingsDialog>()->Close();
    ASSERT_TRUE(RunUntil([] { return Loaded<ScrollableMessageDialog>() != nullptr; })) << "the reboot notice";
    Loaded<ScrollableMessageDialog>()->okButton()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return flow.IsCompleted(); }));
  }
};

TEST_F(SettingsFlowTest, ARefusalAtFirstStartSendsNothingAConsentSendsOnlyWhatFollowsAndWithdrawingStopsItAgain) {
  ServiceLocator::Get<LocaleService>()->SetImpl(std::make_unique<InGermany>());
  ClientShell::Start();
  ASSERT_TRUE(RunUntil([] { return Loaded<GDPRDialog>() != nullptr; })) << "no consent question";
  Loaded<GDPRDialog>()->OnDontConsent();
  ASSERT_TRUE(RunUntil([] { return Loaded<ScrollableMessageDialog>() != nullptr; })) << "no data-privacy notice";
  Loaded<ScrollableMessageDialog>()->okButton()->onClick.Invoke();
  ASSERT_TRUE(RunUntil([] { return ServiceLocator::Get<GFAnalyticsService>()->IsInitialized(); }));
  EXPECT_EQ(ServiceLocator::Get<GDPRService>()->GetState(), 2);

  auto* analytics = ServiceLocator::Get<GFAnalyticsService>();
  analytics->SendEventForTutorialStart();
  analytics->SendEventForPlayComplete(3);
  engine::testing::RunFrames(30);
  EXPECT_TRUE(Server().Requests().BodiesFor("/analytics/collect").empty()) << "the collector heard something";

  // The events of the refused time stay on the device; what follows the consent goes out.
  SetPersonalData(true);
  analytics->SendEventForPlayComplete(4);
  ASSERT_TRUE(RunUntil([this] { return Collected("eventlog", "LogEvent").size() == 1; }));
  EXPECT_EQ(Collected("eventlog", "LogEvent"), (std::vector<nlohmann::json>{{"play_complete_004"}}));
  ASSERT_TRUE(RunUntil([this] { return Collected("progression", "NewProgressionEvent").size() == 1; }));
  EXPECT_EQ(Collected("progression", "Initialize").size(), 1u);

  SetPersonalData(false);
  analytics->SendEventForTutorialComplete();
  engine::testing::RunFrames(30);
  EXPECT_EQ(Collected("eventlog", "LogEvent").size(), 1u);
  EXPECT_EQ(Collected("progression", "NewDesignEvent").size(), 1u);
}

TEST_F(SettingsFlowTest, ARewardedVideoIsWatchedToItsEndThroughTheDevelopmentNetworkAfterTheReservation) {
  // The network's video, as the decoder would find it.
  const std::string video = Server().BaseUrl() + "/content/ads/rewarded.mp4";
  engine::VideoSources::Current().Add(video, {3.0, 15, 320, 180, 1});
  ClientShell::EnableAutoTap("Mika");
  ClientShell::Start();
  ASSERT_TRUE(RunUntil([this] { return CountOf("WorldInfoRequest") >= 1; })) << "no world entry";
  // In the world: a scene change would take the video's frame with it.
  ASSERT_TRUE(RunUntil([] {
    auto* builder = Find<AreaBuilder>();
    return AreaArrivalPresenter::ArrivalCount() > 0 && builder && builder->IsComplete();
  })) << "the world was not built";
  // The network fills the rewarded unit once the SDK has started.
  ASSERT_TRUE(RunUntil([] { return ServiceLocator::Get<GFAdsService>()->HasRewardedVideoAd(); })) << "no fill";
  // On a phone held upright: the frame opens whole on the screen.
  engine::Screen::SetSize(720, 1280);
  engine::Screen::SetSafeArea({0, 0, 720, 1280});
  auto watching = ServiceLocator::Get<WatchAdsService>()->WatchAds(proto::FACILITY_REDUCE_TIME, {});
  ASSERT_TRUE(RunUntil([] { return Loaded<FakeAdsDialog>() != nullptr; }))
      << "no video frame after the reservation: " << CountOf("AdRewardReserveRequest") << " reservations, "
      << Server().Requests().BodiesFor("/ads/load").size() << " loads, watching done " << watching.IsCompleted() << " result "
      << (watching.IsCompleted() ? watching.Result() : false) << " impressions "
      << Server().Requests().BodiesFor("/ads/impression").size();
  EXPECT_FALSE(watching.IsCompleted());
  engine::VideoPlayer* player = Loaded<FakeAdsDialog>()->VideoPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->url(), video);
  ASSERT_TRUE(RunUntil([&] { return player->isPlaying() && player->time() > 0.5; })) << "the video does not play";
  {
    auto* frame = Loaded<FakeAdsDialog>();
    ASSERT_TRUE(RunUntil([&] { return !frame->IsAnimating(); }));
    const engine::Rect body = engine::RectTransform::Of(frame->Body())->WorldRect();
    EXPECT_GE(body.xMin(), -0.5f);
    EXPECT_GE(body.yMin(), -0.5f);
    EXPECT_LE(body.xMax(), 720.5f);
    EXPECT_LE(body.yMax(), 1280.5f);
  }
  ASSERT_TRUE(RunUntil([&] { return watching.IsCompleted(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(watching.Result());
  EXPECT_EQ(CountOf("AdRewardReserveRequest"), 1);
  ClientShell::DisableAutoTap();
  engine::Screen::SetSize(1280, 720);
  engine::Screen::SetSafeArea({0, 0, 1280, 720});
  EXPECT_EQ(Server().Requests().BodiesFor("/ads/impression").size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(Server().Requests().BodiesFor("/ads/consent").back())["hasUserConsent"], true);
}


// The settings as a user meets them in the world: opened from the HUD's menu by taps,
// each row changes what it controls: the music and effects volumes reach the mixer,
// vibration its service, the visibility choice is stored, and the language choice reloads
// the HUD's texts.
TEST_F(SettingsFlowTest, InTheWorldTheMenusSettingsChangeTheVolumesVibrationVisibilityAndLanguage) {
  ClientShell::EnableAutoTap("Mika");
  ClientShell::Start();
  ASSERT_TRUE(RunUntil([] {
    auto* builder = Find<AreaBuilder>();
    return AreaArrivalPresenter::ArrivalCount() > 0 && builder && builder->IsComplete() && Hud("BasePanel/Menu/MenuButton");
  })) << "the world was not built";
  ClientShell::DisableAutoTap();
  engine::UiTestDriver ui;
  ui.Click(Hud("BasePanel/Menu/MenuButton"));
  ui.Click(Hud("BasePanel/Menu/MenuPanel/SettingsButton"));
  ASSERT_TRUE(RunUntil([] { return Loaded<UserSettingsDialog>() && !Loaded<UserSettingsDialog>()->IsAnimating(); }))
      << "the settings never opened";
  UserSettingsContent& content = *Loaded<UserSettingsDialog>()->content();
  // Scrolls the list down to its end, then back up, until the row is made.
  auto rowOf = [&](const std::string& key) -> SettingsCellContent* {
    for (int i = 0; i < 60; ++i) {
      for (auto* cell : content.tableView()->GetCells()) {
        for (auto* row : cell->object().GetComponentsInChildren<SettingsCellContent>(true)) {
          if (row->EntryKey() == key && row->object().IsActiveInHierarchy()) return row;
        }
      }
      ui.Drag(&content.tableView()->object(), {0, i < 20 ? 300.f : -300.f});
      engine::testing::RunFrames(2);
    }
    return nullptr;
  };
  auto mixerDb = [](const char* parameter) {
    float db = 1;
    const auto& mixer = ServiceLocator::Get<AudioService>()->Mixer();
    return mixer && mixer->GetFloat(parameter, db) ? db : 1.f;
  };

  // The sliders dragged to their left ends: silence on the mixer.
  for (const char* key : {"BGMVolume", "SEVolume"}) {
    auto* row = dynamic_cast<SettingsSliderContent*>(rowOf(key));
    ASSERT_NE(row, nullptr) << key;
    ui.Drag(&row->slider()->object(), {-2000, 0});
    EXPECT_LT(row->slider()->value(), 0.01f) << key;
  }
  EXPECT_LT(ServiceLocator::Get<AudioSettingsService>()->GetBGMVolume(), 0.01f);
  EXPECT_LT(ServiceLocator::Get<AudioSettingsService>()->GetSEVolume(), 0.01f);
  EXPECT_LE(mixerDb("BGMVolume"), -40.f);
  EXPECT_LE(mixerDb("SEVolume"), -40.f);

  auto* vibration = dynamic_cast<SettingsToggleContent*>(rowOf("Vibrate"));
  ASSERT_NE(vibration, nullptr);
  const bool vibrating = ServiceLocator::Get<VibrationSettingsService>()->IsVibrationEnabled();
  ui.Click(&vibration->button()->object());
  EXPECT_NE(ServiceLocator::Get<VibrationSettingsService>()->IsVibrationEnabled(), vibrating);

  // A choice row opens its list; the tapped choice is stored and shown when it closes.
  auto choose = [&](const std::string& key, auto pick) {
    auto* row = dynamic_cast<SettingsButtonContent*>(rowOf(key));
    ASSERT_NE(row, nullptr) << key;
    ui.Click(&row->button()->object());
    ASSERT_TRUE(RunUntil([&] { return pick(); })) << key << "'s list never opened";
    engine::testing::AdvanceSeconds(1.0);
  };
  choose("PlayerVisibility", [] {
    auto* list = Loaded<PlayerVisibilityDialog>();
    if (!list || list->IsAnimating()) return false;
    list->Select(999);
    list->Close();
    return true;
  });
  EXPECT_EQ(ServiceLocator::Get<SettingsService>()->GetInt(SettingsKey::PlayerVisibility, -1), 999);
  // The vsync row is one the list never shows.
  EXPECT_EQ(rowOf("Vsync"), nullptr);

  choose("Language", [] {
    auto* list = Loaded<LanguageDialog>();
    if (!list || list->IsAnimating()) return false;
    list->Select(LanguageType::JAPANESE);
    list->Close();
    return true;
  });
  engine::Label* shop = nullptr;
  for (auto* text : Find<InGameUIController>()->object().GetComponentsInChildren<LocalizedText>(true)) {
    if (text->Key() == "HUD_SHOP") shop = text->object().GetComponent<engine::Label>();
  }
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(RunUntil([&] { return shop->text() == "ショップ"; })) << "the HUD still reads " << shop->text();
}

}  // namespace
}  // namespace hv::testing
