// The area scene's stage and its operators' area change: the real area scene against
// the in-process development server (world list, world information, content), with
// the room channel's frames delivered as the server relays them.
#include "App/AppShellTestSupport.h"
#include "App/Debug/WorldDebugService.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScene.h"
#include "AV/AudioService.h"
#include "AV/DefaultAudioLoader.h"
#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/World/Gimmick/Media/PlaySoundGimmick.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/UI/Area/StageScenePresenter.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClientData.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/Dialog.h"
#include "View/UI/DialogService.h"
#include "View/UI/TapFeedback.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Media/VideoPlayer.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Storage/Preferences.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hv::testing {
namespace {

class AreaStageTest : public SignedInShellFixture {
 protected:
  AreaStageTest() : SignedInShellFixture("stage-test-token", 7002, "Ren") {}
  void SetUp() override {
    SignedInShellFixture::SetUp();
    ServiceLocator::Add<IRoomChannel>(channel);
  }
  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  static bool Built() {
    auto* builder = Find<AreaBuilder>();
    return builder && builder->IsComplete();
  }
  FakeRoomChannel* channel = new FakeRoomChannel();
};

TEST_F(AreaStageTest, TheAreaScenePlaysItsStageAndAnOperatorMovesTheRoomToAnotherArea) {
  auto entering = ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(
      std::make_shared<const Address>(std::string("novim-skyland"), std::string()), std::nullopt);
  ASSERT_TRUE(RunUntil([&] { return entering.IsCompleted() && Built(); }));
  entering.Result();

  auto* presenter = Find<StageScenePresenter>();
  ASSERT_NE(presenter, nullptr);
  EXPECT_EQ(ServiceLocator::Get<SceneService>()->FindSceneScript(presenter->Scene()), presenter)
      << "the scene's transitions go to the stage presenter";
  EXPECT_EQ(ModelLocator::Get<StageModel>()->GetStageState().Value(), StageState::Playing);
  ASSERT_NE(Find<InGameUIController>(), nullptr);

  engine::Ref<StageScenePresenter> old(presenter);
  const std::string order =
      R"({"ua":200,"uid":1,"time":0,"data":{"areaName":"novim-skyland-tutorial","spawnPointAddress":""}})";
  channel->Deliver(order, 1, 0, /*fromOperator=*/false);  // a player's copy: nothing moves
  engine::testing::RunFrames(10);
  EXPECT_TRUE(old);
  channel->Deliver(order, 1, 0, /*fromOperator=*/true);
  ASSERT_TRUE(RunUntil([&] { return !old && Built(); })) << "the operator's area change did not happen";
  EXPECT_EQ(UserRepository::GetInstance()->CurrentAddress(), Address("novim-skyland-tutorial", ""));
  EXPECT_EQ(ModelLocator::Get<StageModel>()->GetStageState().Value(), StageState::Playing)
      << "the new scene has a stage of its own";
}

// The debug menu's ghost-mode item switches the scene's receiver: this client's own
// records come back to it until the item is tapped again.
TEST_F(AreaStageTest, TheGhostModeItemLetsTheOwnRecordsThrough) {
  // As the setup scene does, before any area.
  auto* debug = ServiceLocator::Get<world::DebugService>();
  debug->AddDebugMenu();
  auto entering = ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(
      std::make_shared<const Address>(std::string("novim-skyland"), std::string()), std::nullopt);
  ASSERT_TRUE(RunUntil([&] { return entering.IsCompleted() && Built(); }));
  entering.Result();
  auto* receiver = Find<AreaRoomChannel>()->Receiver();
  std::shared_ptr<DebugMenu::Item> ghostItem;
  for (const auto& item : debug->Pages().front().items) {
    auto entry = std::static_pointer_cast<DebugMenu::Item>(item);
    if (entry->Name == "ゴーストモードの切り替え") ghostItem = entry;
  }
  ASSERT_NE(ghostItem, nullptr);

  const uint32_t own = WSClientData::UIDValue();
  int heard = 0;
  engine::Disposable sub = receiver->Subscribe(WSDataType::Jump, [&](const WSSyncDataWithRawData& r) {
    if (r.uid == own) ++heard;
  });
  const std::string jump = R"({"ua":)" + std::to_string(static_cast<int>(WSDataType::Jump)) + R"(,"uid":)" +
                           std::to_string(own) + R"(,"time":5,"data":{}})";
  for (bool ghost : {false, true, false}) {
    SCOPED_TRACE(ghost ? "ghost" : "normal");
    if (ghost != receiver->IsGhostMode()) {
      ghostItem->action();
      EXPECT_EQ(engine::Preferences::Default().GetInt(DebugDataKey::GetGhostModeEnabledKey(), -1), ghost ? 1 : 0);
    }
    EXPECT_EQ(receiver->IsGhostMode(), ghost);
    heard = 0;
    channel->Deliver(jump, own, 7002);
    engine::testing::RunFrames(2);
    EXPECT_EQ(heard, ghost ? 1 : 0);
  }
  sub.Dispose();
}

// The loudest sample the audio system has mixed since the last Take.
class PeakDevice final : public engine::AudioOutputDevice {
 public:
  bool WantsSamples() const override { return true; }
  void Write(std::span<const float> mix) override {
    for (float v : mix) peak_ = std::max(peak_, std::fabs(v));
  }
  float Take() { return std::exchange(peak_, 0.f); }

 private:
  float peak_ = 0;
};

engine::SceneObject* SpeakerNamed(const std::string& name) {
  return engine::SceneManager::Instance().FindObjectByName(name);
}

TEST_F(AreaStageTest, TheWorldsMusicSpeakersAndTapsReachTheOutputAtTheSettingsVolumes) {
  auto device = std::make_unique<PeakDevice>();
  PeakDevice* output = device.get();
  engine::AudioSystem::Current().SetOutputDevice(std::move(device));
  auto catalog = engine::AssetRegistry::Instance().LoadCatalogAsync(Server().BaseUrl() + "/content/audio/catalog.json");
  ASSERT_TRUE(RunUntil([&] { return catalog.IsCompleted(); }));
  catalog.Result();
  auto* audio = ServiceLocator::Get<AudioService>();
  auto ready = audio->InitializeAsync(std::make_shared<DefaultAudioLoader>());
  ASSERT_TRUE(RunUntil([&] { return ready.IsCompleted(); }));
  ready.Result();
  auto preloaded = audio->PreloadAllAudiosAsync();
  ASSERT_TRUE(RunUntil([&] { return preloaded.IsCompleted(); }));
  preloaded.Result();
  audio->SetBGMVolume(0.5f);

  EnterArea([] {
    auto* music = ServiceLocator::Get<AudioService>()->BGMMainSource();
    return Built() && music && music->isPlaying();
  });
  engine::AudioSource* music = audio->BGMMainSource();
  ASSERT_TRUE(music && music->isPlaying()) << "the world's music never started";
  ASSERT_NE(music->clip(), nullptr);
  EXPECT_EQ(music->clip()->name(), "sky-theme");
  EXPECT_TRUE(music->loop());
  // The stage entry's 0.6 on the source, the music setting's 0.5 through the mixer.
  EXPECT_FLOAT_EQ(music->volume(), 0.6f);
  EXPECT_NEAR(engine::AudioSystem::Current().GainOf(*music), 0.3f, 1e-3f);

  // The free speaker loops from its arrival; the switch-linked one waits for its switch.
  auto* gate = SpeakerNamed("Speaker_Gate");
  ASSERT_NE(gate, nullptr);
  auto* gateSound = gate->GetComponent<PlaySoundGimmick>();
  ASSERT_TRUE(RunUntil([&] { return gateSound->Source() != nullptr; })) << "the gate speaker's sound never arrived";
  EXPECT_FALSE(gateSound->Source()->isPlaying());
  ServiceLocator::Get<SwitchGimmickManager>()->SetSwitchState("gate", true);
  ASSERT_TRUE(RunUntil([&] { return gateSound->Source()->isPlaying(); })) << "the gate speaker ignored its switch";
  EXPECT_FALSE(gateSound->Source()->loop());
  auto* chime = SpeakerNamed("Speaker_Chime")->GetComponent<PlaySoundGimmick>();
  ASSERT_TRUE(RunUntil([&] { return chime->Source() && chime->Source()->isPlaying(); }));
  EXPECT_TRUE(chime->Source()->loop());

  // With the world's videos out of the way (their sound follows the screens' own volume,
  // and a screen may start one at any time), the music alone reaches the output through
  // the effects' mute, and nothing through both mutes.
  auto silenceVideos = [] {
    for (auto* video : engine::SceneManager::Instance().FindObjectsByType<engine::VideoPlayer>()) {
      video->object().SetActive(false);
    }
  };
  // The loudest sample of `frames` frames, after two that let a change settle.
  auto peakOver = [&](int frames) {
    for (int i = 0; i < frames + 2; ++i) {
      silenceVideos();
      if (i == 2) output->Take();
      engine::testing::RunFrames(1);
    }
    return output->Take();
  };
  audio->SetSEMute(true);
  EXPECT_TRUE(chime->Source()->mute());
  EXPECT_GT(peakOver(10), 0.05f) << "the music is not mixed into the output";
  audio->SetBGMMute(true);
  EXPECT_EQ(peakOver(10), 0.f) << "the music or a speaker plays through the mutes";
  audio->SetSEMute(false);

  // A tap on the menu's settings button plays the tap effect, heard alone with the music
  // muted and the speakers silenced. Each tap plays it once, though the buttons sound
  // their clicks and the menu's and the settings' views give the tap feedback as well.
  chime->Source()->SetMute(true);
  gateSound->Source()->SetMute(true);
  const auto tap = audio->AudioLoader()->GetSE(TapFeedback::SeUiTap01);
  const auto opening = audio->PackageCommonAudioLoader()->GetSE(Dialog::OpenSeId);
  const auto closing = audio->PackageCommonAudioLoader()->GetSE(Dialog::CloseSeId);
  ASSERT_TRUE(tap && opening && closing);
  engine::AudioSource* effects = audio->SESource();
  ASSERT_NE(effects, nullptr);
  engine::UiTestDriver ui;
  ui.Click(Hud("BasePanel/Menu/MenuButton"));
  EXPECT_EQ(effects->ActiveOneShotCount(*tap), 1u) << "the menu button's tap";
  EXPECT_EQ(peakOver(30), 0.f) << "the menu's tap has not ended";
  ui.Click(Hud("BasePanel/Menu/MenuPanel/SettingsButton"));
  EXPECT_EQ(effects->ActiveOneShotCount(*tap), 1u) << "the settings button's tap";
  silenceVideos();
  engine::testing::RunFrames(2);
  EXPECT_GT(output->Take(), 0.05f) << "the tap's effect is not mixed into the output";

  // The settings dialog opens to its sound, and its close button's tap closes it to
  // another; each plays once.
  auto* dialogs = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
  auto settings = [dialogs] { return dialogs ? dialogs->GetLoadedDialog<UserSettingsDialog>() : nullptr; };
  size_t opened = 0;
  ASSERT_TRUE(RunUntil([&] {
    opened = std::max(opened, effects->ActiveOneShotCount(*opening));
    return settings() && settings()->IsShowing() && !settings()->IsAnimating() && effects->ActiveOneShotCount(*tap) == 0;
  })) << "the settings never opened";
  EXPECT_EQ(opened, 1u) << "the dialog's opening sound";
  EXPECT_EQ(effects->ActiveOneShotCount(*closing), 0u);
  auto* close = TransformExtension::FindDeepChild(settings()->owner()->transform(), {"CloseButton"});
  ASSERT_NE(close, nullptr);
  ui.Click(close->owner());
  size_t taps = effects->ActiveOneShotCount(*tap), closed = 0;
  ASSERT_TRUE(RunUntil([&] {
    taps = std::max(taps, effects->ActiveOneShotCount(*tap));
    closed = std::max(closed, effects->ActiveOneShotCount(*closing));
    return settings() == nullptr || !settings()->IsShowing();
  })) << "the settings never closed";
  EXPECT_EQ(taps, 1u) << "the close button's tap";
  EXPECT_EQ(closed, 1u) << "the dialog's closing sound";
}

}  // namespace
}  // namespace hv::testing
