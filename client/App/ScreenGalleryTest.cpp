// The screen gallery: the app's main screens reached as a user reaches them, drawn
// offscreen at 1280x720 as the window shows them, each compared with its picture in
// docs/screens/. scripts/update-screens rewrites the pictures (review them before
// committing); a screen that changes on purpose changes its picture with it.

#include "App/AppShellTestSupport.h"
#include "App/Scenes/Area/AreaCustomize.h"
#include "App/Scenes/Naming/NamingPresenter.h"
#include "App/Scenes/SignUp/SignUpPresenter.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Games/Kunai/KunaiGamePanels.h"
#include "Core/World/Gimmick/Contracts/KitCharacterActor.h"
#include "Core/Games/Kunai/KunaiGamePresenter.h"
#include "Core/Games/Sheep/SheepGameView.h"
#include "Core/Records/Action/TextChatData.h"
#include "Core/Records/Server/Login.h"
#include "Core/Records/Scenes/TitleSceneData.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/Shops/Shop/ShopPresenter.h"
#include "Core/Services/Reward/IPresentBoxDialog.h"
#include "Core/Services/Reward/RewardService.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Players/Online/OnlineUsersManager.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/UI/Chat/SpeechBubbleView.h"
#include "Core/UI/Notification/QKNotificationView.h"
#include "Core/Services/WebView/FullScreenWebViewDialog.h"
#include "Core/UI/ScreenShot/ScreenshotPresenter.h"
#include "Core/UI/ScreenShot/ScreenshotViewer.h"
#include "Core/UI/Customize/CustomizeDialog.h"
#include "Core/UI/Hud/InGameHomeUI.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/UI/VoiceChat/VoiceChatPresenter.h"
#include "Core/Shops/Present/PresentBoxView.h"
#include "Core/UI/Profile/ProfileDialog.h"
#include "Core/QuarryKnights/Widgets/ShopDialog.h"
#include "Core/Shops/QuarryKnights/QKShopViews.h"
#include "Core/Shops/Shop/List/ShopCell.h"
#include "Core/Shops/Shop/ShopView.h"
#include "Core/Shops/Shop/ShopDialogs.h"
#include "Core/Shops/Shop/ShopPackageDialog/ShopPackageView.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/UI/VoiceChat/SoundSettingViews.h"
#include "GameFramework/GFDialogService.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"
#include "View/UI/MessageDialog.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogService.h"

#include "engine/App/DesktopRendering.h"
#include "engine/Core/Testing.h"
#include "engine/Math/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Render/GL/GlTestSupport.h"
#include "engine/Render/Texture2D.h"
#include "engine/Text/DateTime.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/UiTestDriver.h"
#include "engine/WebView/CanvasWebViews.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

using Json = nlohmann::json;

// A still tile's share of pixels that may differ from its golden (text's antialiasing).
constexpr double kMaxTileFraction = 0.1;

constexpr std::int32_t kGallerySeed = 20240601;

// The sizes users tried: a desktop window, a phone upright, a large and a small window.
struct ScreenSize {
  int width, height;
  const char* suffix;  // of the picture's name; none for the first
};
constexpr ScreenSize kScreenSizes[] = {
    {1280, 720, ""}, {720, 1280, "@720x1280"}, {1920, 1080, "@1920x1080"}, {960, 540, "@960x540"}};

// The offscreen drawing of the frame loop and the comparison with the gallery.
class Gallery {
 public:
  // False (with the reason) where this machine has no offscreen GL.
  bool Start(std::string* error) {
    // What wanders by chance (a world's animals, its effects) wanders the same way each run.
    engine::Random::InitState(kGallerySeed);
    rendering_ = engine::DesktopRendering::Start({.width = 1280, .height = 720, .window = false}, error);
    return rendering_ != nullptr;
  }
  void Stop() { rendering_.reset(); }

  // At each of the four sizes (the screen turned or resized with it open, then back):
  // lets pictures finish decoding and animations end, then compares the frame with
  // docs/screens/<name><size>.png, where `maxFraction` allows for what moves by itself
  // (an avatar's idle, a world's effects); and the interface alone, drawn without the
  // world, with docs/screens/ui/<name><size>.png tile by tile, where a tile that stayed
  // still over half a second may differ in only a few pixels, so a lost caption or
  // button fails however small.
  // `eachSize` runs once a size is set, before its pictures (what times out by itself,
  // as a banner does, is shown again for each).
  void Shows(const std::string& name, double maxFraction = 0.005, const std::function<void()>& eachSize = {}) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's build checks the first size alone: the pictures are the same, and
    // the optimised suite draws all four within its time.
    const std::vector<ScreenSize> sizes(std::begin(kScreenSizes), std::begin(kScreenSizes) + 1);
#else
    const std::vector<ScreenSize> sizes(std::begin(kScreenSizes), std::end(kScreenSizes));
#endif
    for (const ScreenSize& size : sizes) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
      Resize(size);
      if (eachSize) eachSize();
      const std::filesystem::path screens = std::filesystem::path(HV_SOURCE_ROOT) / "docs/screens";
      std::string error;
      auto frame = rendering_->Capture(&error);
      ASSERT_TRUE(frame) << error;
      engine::gl::testing::ExpectGoldenFile(*frame, screens / (name + size.suffix + ".png"), 3, maxFraction);
      auto earlier = CaptureInterface(&error);
      ASSERT_TRUE(earlier) << error;
      engine::testing::AdvanceSeconds(0.5);
      auto later = CaptureInterface(&error);
      ASSERT_TRUE(later) << error;
      engine::gl::testing::ExpectGoldenFile(*later, screens / "ui" / (name + size.suffix + ".png"), 3, 1.0,
                                            kMaxTileFraction, engine::gl::testing::ChangingTiles(*earlier, *later, 3));
    }
    Resize(kScreenSizes[0]);
  }

 private:
  void Resize(const ScreenSize& size) {
    if (rendering_->width() != size.width || rendering_->height() != size.height) {
      rendering_->ResizeOffscreen(size.width, size.height);
    }
    engine::testing::RunUntilReal([] { return engine::detail::ThreadPoolJobsInFlight() == 0; });
    engine::testing::AdvanceSeconds(1.0);
    engine::testing::RunUntilReal([] { return engine::detail::ThreadPoolJobsInFlight() == 0; });
  }

  // The frame with the cameras that draw the world to the screen drawing nothing but a
  // plain background, and no canvas placed in the world (its screens, posters, name
  // plates); the interface's own cameras (previews, panels) draw as ever.
  std::shared_ptr<engine::Texture2D> CaptureInterface(std::string* error) {
    std::vector<engine::Ref<engine::Canvas>> inWorld;
    for (engine::Canvas* canvas : engine::SceneManager::Instance().FindObjectsByType<engine::Canvas>()) {
      if (canvas->renderMode() != engine::RenderMode::WorldSpace || !canvas->enabled()) continue;
      inWorld.emplace_back(canvas);
      canvas->SetEnabled(false);
    }
    struct Saved {
      engine::Ref<engine::Camera> camera;
      int32_t mask;
      engine::CameraClearFlags clear;
      engine::Color background;
    };
    std::vector<Saved> saved;
    for (engine::Camera* camera : engine::Camera::allCameras()) {
      if (camera->targetTexture() || camera->cullingMask() == 0) continue;
      saved.push_back({engine::Ref<engine::Camera>(camera), camera->cullingMask(), camera->clearFlags(),
                       camera->backgroundColor()});
      camera->SetCullingMask(0);
      if (camera->renderType() == engine::CameraRenderType::Base) {
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(engine::Color(0.3f, 0.3f, 0.3f, 1.f));
      }
    }
    auto frame = rendering_->Capture(error);
    for (const Saved& s : saved) {
      if (!s.camera) continue;
      s.camera->SetCullingMask(s.mask);
      s.camera->SetClearFlags(s.clear);
      s.camera->SetBackgroundColor(s.background);
    }
    for (const auto& canvas : inWorld) {
      if (canvas) canvas->SetEnabled(true);
    }
    return frame;
  }

  std::unique_ptr<engine::DesktopRendering> rendering_;
};

bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  return engine::testing::RunUntilReal(done, limit);
}

// A device that has never signed up: the sign-up and the naming.
class FirstLaunchGalleryTest : public AppShellFixture {
 protected:
  void SetUp() override {
    AppShellFixture::SetUp();
    std::string error;
    if (!gallery_.Start(&error)) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
  }
  void TearDown() override {
    gallery_.Stop();
    AppShellFixture::TearDown();
  }
  Gallery gallery_;
};

// The title's tap area, once the title listens to it.
engine::SceneObject* TitleTapArea() {
  auto* title = engine::SceneManager::Instance().FindFirstObjectByType<TitleScenePresenter>();
  if (!title || title->View()->OnClickedJoinButtonListener.ListenerCount() == 0) return nullptr;
  auto* join = title->object().transform().Find("TitleCanvas/TitleWindow/JoinButton");
  return join ? &join->object() : nullptr;
}

TEST_F(FirstLaunchGalleryTest, TitleSignUpAndNaming) {
  engine::UiTestDriver ui;
  ClientShell::Start();
  ASSERT_TRUE(RunUntil([] { return TitleTapArea() != nullptr; })) << "the title never opened";
  gallery_.Shows("title", 0.01);

  // A new device: the tap leads to the sign-up, where the start asks for the terms first.
  ui.Click(TitleTapArea());
  ASSERT_TRUE(RunUntil([] {
    auto* signUp = Find<SignUpPresenter>();
    return signUp && signUp->View()->IsSignUpButtonWired();
  })) << "SignUp never opened";
  ui.Click(ui.FindByName("SignUpButton"));
  ASSERT_TRUE(Find<SignUpPresenter>()->View()->IsAlertTermNotAgreedShown());
  gallery_.Shows("sign-up", 0.01);

  // The tick answers the notice: it goes.
  ui.Click(ui.FindByName("TermCheckbox"));
  EXPECT_FALSE(Find<SignUpPresenter>()->View()->IsAlertTermNotAgreedShown());
  ui.Click(ui.FindByName("SignUpButton"));
  ASSERT_TRUE(RunUntil([] {
    auto* naming = Find<NamingPresenter>();
    return naming && naming->View()->IsNameSetButtonWired();
  })) << "the naming never opened";
  ui.Type(ui.FindByName("NamingField"), "Mika");
  gallery_.Shows("naming", 0.01);

  // The OK signs the account up under the typed name.
  ui.Click(ui.FindByName("NameSetButton"));
  ASSERT_TRUE(RunUntil([this] { return CountOf("UserSignupRequest") == 1; })) << "no sign-up";
  EXPECT_EQ(LastData("UserSignupRequest")["userName"], "Mika");
}

// A returning user: the title, the world with its HUD and what the HUD opens.
class GalleryTest : public SignedInShellFixture {
 protected:
  GalleryTest() : SignedInShellFixture("gallery-token", 7001, "Ari") {}
  void SetUp() override {
    SignedInShellFixture::SetUp();
    // Stored as a sign-in leaves it: the start-up reads it back.
    ServiceLocator::Get<SettingsService>()->Set<std::string>(Login::Atoken, "gallery-token", std::nullopt);
    std::string error;
    if (!gallery_.Start(&error)) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
  }
  void TearDown() override {
    rin_.reset();
    gallery_.Stop();
    SignedInShellFixture::TearDown();
  }

  // As the app starts (its catalogs, texts and art), then the plaza entered by the
  // title's tap, with this client in its room and its avatar dressed; returns the room.
  // `started` runs once the app has started, before the title's tap.
  std::string EnterPlaza(const std::string& world = "", const std::function<void()>& started = {}) {
    ServiceLocator::Get<FirstWorldScript>()->areaName = world;
    ClientShell::Start();
    if (started) started();
    EXPECT_TRUE(RunUntil([] { return TitleTapArea() != nullptr; })) << "the title never opened";
    ui.Click(TitleTapArea());
    EXPECT_TRUE(RunUntil([] {
      auto* local = Find<LocalPlayerCustomize>();
      return Built() && InRoom() && ServiceLocator::Get<WSClientService>()->IsAlive() && local &&
             !local->IsLoadingSkin();
    }, kAreaEntryLimit)) << "the plaza was never entered";
    auto* channel = Find<AreaRoomChannel>();
    return channel ? channel->DataPtr()->RoomID() : std::string();
  }
  // Closes it by its close button, as a user does, and waits until it is gone.
  template <class T>
  void CloseDialog(T* dialog) {
    auto* close = TransformExtension::FindDeepChild(dialog->owner()->transform(), {"CloseButton"});
    ASSERT_NE(close, nullptr);
    ui.Click(close->owner());
    EXPECT_TRUE(DialogGone<T>()) << "a dialog never went";
    engine::testing::AdvanceSeconds(1.0);
  }
  static int64_t NowMs() { return ServiceLocator::Get<IUnixtimeService>()->UnixtimeMsecOnServer(); }
  // Taps the shop's tab `tab` and, once its cards show, finds the card of `id` (none: not shown).
  ShopCell* CardOnTab(ShopView& view, ShopPresenter& presenter, const char* tab, const std::string& id) {
    ui.Click(ui.FindByName(tab));
    EXPECT_TRUE(RunUntil([&] {
      engine::testing::RunFrames(1);
      return presenter.IsTabSelectable() && presenter.IsCellSelectable() && view.ShownStyle() == "cell";
    })) << tab;
    for (const auto& [index, row] : view.GetParts().cellStyle->Scroller()->VisibleCells()) {
      if (auto* cell = row->object().GetComponent<ShopCell>(); cell && cell->Id() == id) return cell;
    }
    return nullptr;
  }

  // Rin on a plain socket of its own, present in `room` and seen standing before the camera.
  void RinJoins(const std::string& room) {
    rin_ = std::make_unique<devserver::testing::TestWebSocket>(
        Server().Port(), devserver::testing::TestWebSocketOptions{.token = SignUpTestUser("Rin")});
    ASSERT_TRUE(rin_->Connected());
    rin_->Send(Json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(kRinUid)}, {"userId", 0},
                    {"userName", "Rin"}, {"profileImageUrl", ""}, {"worldId", room}, {"worldName", "w"}}
                   .dump());
    ASSERT_NE(rin_->Read().value_or("").find(R"("success":true)"), std::string::npos);
    room_ = room;
  }
  static std::string ChatRecord(uint32_t uid, const std::string& name, const std::string& msg) {
    TextChatData line;
    line.name = name;
    line.msg = msg;
    return engine::RecordJson::ToJson(WSSyncData<TextChatData>{WSDataType::TextChat, uid, NowMs(), line});
  }
  static SpeechBubbleView* RinsBubble() {
    auto* users = Find<OnlineUsersManager>();
    auto* rin = users ? users->Find(kRinUid) : nullptr;
    auto* found = rin ? TransformExtension::FindDeepChild(rin->transform(), {"SpeechBubble"}) : nullptr;
    return found ? found->object().GetComponent<SpeechBubbleView>() : nullptr;
  }
  bool RinSends(WSDataType kind, const std::string& text) {
    const bool chat = kind == WSDataType::TextChat;
    return rin_->Send(Json{{"action", chat ? "chat" : "msg"},
                           {"room", chat ? WSClientData::MainRoomOf(room_) : room_},
                           {"hn", std::to_string(kRinUid)},
                           {"data", text}}
                          .dump());
  }

  Gallery gallery_;
  engine::UiTestDriver ui;
  std::unique_ptr<devserver::testing::TestWebSocket> rin_;
  std::string room_;
};

TEST_F(GalleryTest, TitleMenuAndProfile) {
  ClientShell::Start();
  ASSERT_TRUE(RunUntil([] { return TitleTapArea() != nullptr; })) << "the title never opened";
  ui.Click(ui.FindByName("SettingsButton"));
  gallery_.Shows("title-menu", 0.01);

  ui.Click(ui.FindByName("OpenProfileButton"));
  ASSERT_TRUE(RunUntil([] {
    auto* dialog = Find<ProfileDialog>();
    return dialog && dialog->IsShowing() && !dialog->IsAnimating();
  })) << "the profile never opened";
  gallery_.Shows("profile", 0.01);
}

TEST_F(GalleryTest, TheWorldAndItsHud) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  gallery_.Shows("world", 0.03);

  // The home panel slides in beside the world.
  ui.Click(Hud("BasePanel/Home/HomeMenuButtons/HomeTab"));
  engine::testing::AdvanceSeconds(InGameHomeUI::SlideSeconds + 0.1);
  gallery_.Shows("home", 0.03);
  ui.Click(Hud("BasePanel/Home/HomeMenuButtons/HomeTab"));
  engine::testing::AdvanceSeconds(InGameHomeUI::SlideSeconds + 0.1);

  // The menu, folded out.
  ui.Click(Hud("BasePanel/Menu/MenuButton"));
  gallery_.Shows("menu", 0.03);

}

// The dialogs the world's HUD opens: the sound settings, the emote list, the settings,
// the logout's confirmation and a message (the one the voice controls show when joining
// fails).
TEST_F(GalleryTest, TheDialogsTheHudOpens) {
  ASSERT_FALSE(EnterPlaza().empty());
  ui.Click(Hud("BasePanel/VoiceChat/SoundSettingsButton"));
  auto* sound = OpenDialog<SoundSettingsDialog>();
  ASSERT_NE(sound, nullptr);
  gallery_.Shows("sound-settings", 0.03);
  CloseDialog(sound);

  // The emote list (empty: an account owns no emotes until it buys one), tapped shut again.
  ui.Click(Hud("BasePanel/Emote/EmoteButton"));
  engine::testing::AdvanceSeconds(1.0);
  gallery_.Shows("emotes", 0.03);
  ui.Click(Hud("BasePanel/Emote/EmoteButton"));
  engine::testing::AdvanceSeconds(1.0);

  ui.Click(Hud("BasePanel/Menu/MenuButton"));
  ui.Click(Hud("BasePanel/Menu/MenuPanel/SettingsButton"));
  auto* settings = OpenDialog<UserSettingsDialog>();
  ASSERT_NE(settings, nullptr);
  gallery_.Shows("settings", 0.03);
  CloseDialog(settings);

  // The menu stays open under the settings.
  auto* logout = Hud("BasePanel/Menu/MenuPanel/LogoutButton");
  ASSERT_TRUE(logout->IsActiveInHierarchy()) << "a signed-up account may log out";
  ui.Click(logout);
  auto* confirmation = OpenDialog<CustomizableCommonDialog>();
  ASSERT_NE(confirmation, nullptr);
  gallery_.Shows("confirm-logout", 0.03);
  ui.Click(&confirmation->cancelButton()->object());
  engine::testing::AdvanceSeconds(0.5);

  ServiceLocator::Get<GFDialogService>()
      ->ShowMessageDialogAsync(VoiceChatPresenter::JoinFailedTitle, VoiceChatPresenter::JoinFailedMessage)
      .Forget();
  auto* message = OpenDialog<MessageDialog>();
  ASSERT_NE(message, nullptr);
  gallery_.Shows("message", 0.03);
  ui.Click(&message->okButton()->object());
  engine::testing::AdvanceSeconds(1.0);
}

TEST_F(GalleryTest, CustomiseEachTab) {
  ASSERT_FALSE(EnterPlaza().empty());
  ui.Click(Hud(area_customize::kCustomizeButton));
  auto* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
  auto dialog = [loader] { return loader ? loader->GetLoadedDialog<CustomizeDialog>() : nullptr; };
  ASSERT_TRUE(RunUntil([&] { return dialog() && dialog()->IsShowing() && !dialog()->IsAnimating(); }))
      << "the customise window never opened";
  for (const std::string tab : {"Skin", "Item"}) {
    auto* button = TransformExtension::FindDeepChild(dialog()->owner()->transform(), {tab + "TabButton"});
    ASSERT_NE(button, nullptr) << tab;
    ui.Click(button->owner());
    gallery_.Shows("customise-" + std::string(tab == "Skin" ? "skin" : "item"), 0.03);
  }
}

TEST_F(GalleryTest, ChatWithASpeechBubbleAndVoice) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  RinJoins(room);
  ASSERT_TRUE(RunUntil([&] {
    RinSends(WSDataType::Info,
             RecordText(WSDataType::Info, kRinUid, Info(kRinUid, "Rin", MoveText({2, 0, 3}, {0, 180, 0}, 1, NowMs())),
                        NowMs()));
    return engine::testing::RunUntilReal([] { return RinsBubble() != nullptr && RinsBubble()->IsActiveAndEnabled(); },
                                         std::chrono::milliseconds(500));
  })) << "Rin never appeared";
  ui.Click(Hud("BasePanel/TextChat/ChatButton"));
  // A reply typed past the box's end: its end and the caret in view.
  ui.Type(Hud("BasePanel/TextChat/ChatPanel/SendPanel/Field"), "hi Rin, I am on my way over to the fountain now");
  const std::string line = "hi Ari, the fountain is just behind you, come and see it";
  ASSERT_TRUE(RinSends(WSDataType::TextChat, ChatRecord(kRinUid, "Rin", line)));
  ASSERT_TRUE(RunUntil([&] { return RinsBubble()->Text()->text() == line; }));
  engine::testing::AdvanceSeconds(1.05);  // the bubble has faded in
  gallery_.Shows("chat", 0.03);
  ui.Click(Hud("BasePanel/TextChat/ChatButton"));

  // The voice controls, joined with the mic closed.
  ui.Click(ui.FindByName("JoinVoiceButton"));
  ASSERT_TRUE(RunUntil([] { return ServiceLocator::Get<VoiceChatService>()->ChannelMemberCount() > 0; }))
      << "the voice channel was never joined";
  gallery_.Shows("voice", 0.03);
}

// Ari and Rin side by side before the camera, facing the same way: both name plates read.
TEST_F(GalleryTest, TwoPlayersSideBySide) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  RinJoins(room);
  auto* local = Find<LocalPlayer>();
  auto* camera = engine::Camera::main();
  ASSERT_TRUE(local && camera);
  engine::Vector3 right = camera->transform().right();
  right.y = 0;
  // Near enough that an upright screen holds both, far enough that arms do not touch.
  const engine::Vector3 beside = local->transform().position() + right.normalized() * 0.75f;
  const engine::Quaternion facing = local->transform().rotation();
  // Dressed as Ari is: a record without a skin shows no body.
  auto* wardrobe = ServiceLocator::Get<AvatarRepository>();
  SyncPlayerCustomizeData skin;
  skin.address = wardrobe->CurrentSkin();
  skin.avatarInfo = wardrobe->AvatarInfoFor(skin.address);
  ASSERT_TRUE(RunUntil([&] {
    SyncPlayerInfoData info = Info(kRinUid, "Rin", MoveText(beside, {0, 0, 0}, 1, NowMs(), facing));
    info.items = {skin};
    RinSends(WSDataType::Info, RecordText(WSDataType::Info, kRinUid, info, NowMs()));
    return engine::testing::RunUntilReal([] {
      auto* users = Find<OnlineUsersManager>();
      auto* rin = users ? users->Find(kRinUid) : nullptr;
      auto* look = rin ? rin->object().GetComponentInChildren<OnlinePlayerCustomize>(true) : nullptr;
      if (!look || look->IsLoadingSkin()) return false;
      for (auto* body : rin->object().GetComponentsInChildren<engine::Renderer>()) {
        if (body->enabled()) return true;
      }
      return false;
    }, std::chrono::milliseconds(500));
  })) << "Rin was never seen";
  engine::testing::AdvanceSeconds(1.0);
  gallery_.Shows("two-players", 0.06);  // two avatars idle
}

// The eye button's first person view; the camera button's photo mode and its album
// (empty: nothing was shot yet).
TEST_F(GalleryTest, FirstPersonPhotoModeAndTheAlbum) {
  ASSERT_FALSE(EnterPlaza().empty());
  ui.Click(Hud("BasePanel/FirstPersonButton"));
  engine::testing::AdvanceSeconds(1.5);  // the camera's blend into the eyes
  gallery_.Shows("first-person", 0.05);  // the fountain's particles, near the eyes
  ui.Click(Hud("BasePanel/ThirdPersonButton"));
  engine::testing::AdvanceSeconds(1.5);

  ui.Click(ui.FindByName("ScreenShotButton"));
  auto* photo = Find<ScreenshotPresenter>();
  ASSERT_TRUE(photo && photo->IsEnabledScreenShotMode());
  engine::testing::AdvanceSeconds(1.0);
  gallery_.Shows("photo-mode", 0.05);  // the fountain's particles fill more of an upright frame
  ui.Click(ui.FindByName("CameraRollButton"));
  ASSERT_NE(OpenDialog<ScreenshotViewerDialog>(), nullptr);
  engine::testing::AdvanceSeconds(2.0);  // its first page asked for and answered
  gallery_.Shows("photo-album", 0.03);
}

// The friends page the home panel's foot row opens, drawn by the real browser engine:
// its views are windows of their own over the app's, which a capture composes in, so it
// needs a display (ctest runs it under xvfb-run as Gallery.WebPage); skipped without one.
TEST_F(GalleryTest, AWebPageTheHomePanelOpens) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
  // No accessibility bus under Xvfb: GTK's bridge to it would only keep its strings.
  setenv("NO_AT_BRIDGE", "1", 0);
  std::string error;
  if (!engine::CanvasWebViews::Current().UseBrowserEngine(&error)) GTEST_SKIP() << error;
  ASSERT_FALSE(EnterPlaza().empty());
  ui.Click(Hud("BasePanel/Home/HomeMenuButtons/HomeTab"));
  engine::testing::AdvanceSeconds(InGameHomeUI::SlideSeconds + 0.1);
  ui.Click(Hud("BasePanel/Home/HomePanel/NotificationMenu/FriendButton"));
  auto* page = OpenDialog<FullScreenWebViewDialog>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(RunUntil([&] { return page->IsPageReady(); })) << "the page never reported ready";
  gallery_.Shows("web-page", 0.03);
}

// A banner of a message from Rin, as the room channel brings it: shown anew at each size,
// since a banner goes by itself after a few seconds.
TEST_F(GalleryTest, ABannerOverTheHud) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* banner = Find<QKNotificationView>();
  ASSERT_NE(banner, nullptr);
  const Json body{{"userId", 7001},
                  {"kind", "messageReceived"},
                  {"customData", {{"userName", "Rin"}, {"text", "See you at the fountain!"}}},
                  {"banner", true},
                  {"badge", true},
                  {"actionButton", true},
                  {"via", "room"}};
  gallery_.Shows("banner", 0.03, [&] {
    QKNotificationCell* before = banner->CurrentShowingCell();
    const auto sent = Http("POST", "/operator/notify", body.dump(),
                           {{"Authorization", "Bearer " + Server().OperatorToken()}, {"Content-Type", "application/json"}});
    ASSERT_EQ(sent.Status(), 200u) << sent.Body();
    ASSERT_TRUE(RunUntil([&] {
      QKNotificationCell* now = banner->CurrentShowingCell();
      return now != nullptr && now != before;
    })) << "no banner";
    engine::testing::AdvanceSeconds(0.2);
  });
}

// Each sample world of its own, as the title's tap enters it, once it is built:
// "world-<name>" for the world "novim-<name>" (the kunai range's is its first wave,
// under a clock that stands still; the plaza's is "world", the creative world's below).
class WorldGalleryTest : public GalleryTest, public ::testing::WithParamInterface<std::string> {};
std::string WorldName(const std::string& world) { return world.substr(world.find('-') + 1); }

TEST_P(WorldGalleryTest, Entered) {
  ASSERT_FALSE(EnterPlaza(GetParam()).empty());
  // The sheep game's member count shows once the server's room record comes, which a
  // loaded machine delays past the frames below.
  if (GetParam() == "novim-sheep") {
    ASSERT_TRUE(RunUntil([] {
      auto* game = Find<SheepGameView>();
      return game && game->MemberCountText() && game->MemberCountText()->object().IsActiveSelf();
    })) << "the sheep game's member count never showed";
  }
  engine::testing::AdvanceSeconds(1.0);
  // The media world's screens play their videos.
  gallery_.Shows("world-" + WorldName(GetParam()), GetParam() == "novim-media" ? 0.08 : 0.03);
}

INSTANTIATE_TEST_SUITE_P(Samples, WorldGalleryTest,
                         ::testing::Values("novim-bomb", "novim-run", "novim-sheep", "novim-raid", "novim-media"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return WorldName(info.param); });

// The raid as a phone shows it: the touch buttons, with the weapon's tile beside them.
TEST_F(GalleryTest, TheRaidOnATouchScreen) {
  ASSERT_FALSE(EnterPlaza("novim-raid", [] {
    ServiceLocator::Get<InputSettingsRepository>()->SetInputHandlerType(InputHandlerType::Mobile);
  }).empty());
  engine::testing::AdvanceSeconds(1.0);
  gallery_.Shows("world-raid-touch", 0.03);
}

// The creative world, and its tool bar beside the open chat.
TEST_F(GalleryTest, TheCreativeWorldAndItsChat) {
  ASSERT_FALSE(EnterPlaza("novim-craft").empty());
  engine::testing::AdvanceSeconds(1.0);
  gallery_.Shows("world-craft", 0.03);
  ui.Click(Hud("BasePanel/TextChat/ChatButton"));
  engine::testing::AdvanceSeconds(1.0);
  gallery_.Shows("craft-chat", 0.03);
}

// The kunai range before its start: the title panel with its count-down to the next
// round and its start button; then its first wave, started by that button: the score,
// the wave's timer and the quit button around the HUD, the camera turned to the target.
// The device's clock stands still a second into a cycle, so that no cycle mark falls in,
// the count-down reads the same and the day's stages and the ten minutes' targets are
// always the same. Then, the waves run out without a throw, the result board beside the
// open chat.
TEST_F(GalleryTest, TheKunaiGamesFirstWaveAndResult) {
  class StillClock final : public ILocalUnixClock {
   public:
    int64_t NowUnixMilliseconds() override { return engine::DateTime::FromUtcFields(2026, 3, 4, 9, 37, 1).UnixMilliseconds(); }
  };
  ServiceLocator::Add<ILocalUnixClock>(new StillClock());
  ASSERT_FALSE(EnterPlaza("novim-kunai").empty());
  engine::SceneObject* start = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    start = ui.FindByName("KunaiStartButton");
    return start != nullptr && start->IsActiveInHierarchy();
  })) << "the kunai game's title never showed";
  gallery_.Shows("kunai-title", 0.03);
  ui.Click(start);
  auto* presenter = Find<KunaiGamePresenter>();
  ASSERT_NE(presenter, nullptr);
  ASSERT_TRUE(RunUntil([&] {
    return presenter->Session()->CurrentState().Value() == KunaiGameModel::State::WaitThrowing;
  }));
  engine::testing::AdvanceSeconds(1.5);  // the camera has turned to the target
  gallery_.Shows("kunai-wave", 0.03);
  // The player steps up to the throwing line and throws nothing: the waves run out and
  // the result board shows, read beside the open chat.
  auto& scenes = engine::SceneManager::Instance();
  auto* line = scenes.FindObjectByName(std::string(KunaiGameModel::ThrowableLineObjectName));
  auto* startLine = scenes.FindObjectByName(std::string(KunaiGameModel::StartLineObjectName));
  ASSERT_TRUE(line && startLine);
  engine::Vector3 ahead = line->transform().position() - startLine->transform().position();
  ahead.y = 0;
  auto* actor = engine::SceneManager::Instance().FindFirstObjectByType<KitCharacterActor>();
  ASSERT_NE(actor, nullptr);
  actor->Teleport(line->transform().position() + ahead.normalized() * 0.5f, actor->ActorObject().transform().rotation());
  auto* result = Find<KunaiGameResult>();
  ASSERT_NE(result, nullptr);
  // Three waves of ten game seconds each: on a loaded machine a game second can take a
  // wall second, so the wait is bound well past the usual limit.
  ASSERT_TRUE(RunUntil(
      [&] {
        engine::testing::AdvanceSeconds(0.5);
        return result->Board() != nullptr && result->Board()->IsActiveInHierarchy();
      },
      std::chrono::seconds(120)))
      << "the result board never showed";
  engine::testing::AdvanceSeconds(3.0);  // shown whole
  ui.Click(Hud("BasePanel/TextChat/ChatButton"));
  engine::testing::AdvanceSeconds(1.0);
  gallery_.Shows("kunai-result", 0.03);
}

// The avatar shop opened from the HUD in each of its list styles, its preview wearing
// the first skin on sale, and its package; the gacha's lineup and a draw's prize in the prize display;
// the present box.
TEST_F(GalleryTest, TheShopsListStylesTheGachasPrizeAndThePresents) {
  ASSERT_FALSE(EnterPlaza().empty());
  ui.Click(Hud("BasePanel/ShopMenu/ShopButton"));
  auto* shop = OpenDialog<ShopDialog>();
  ASSERT_NE(shop, nullptr);
  auto* view = shop->object().GetComponent<ShopView>();
  auto* presenter = shop->object().GetComponent<ShopLifetimeScope>()->Resolve<ShopPresenter>();
  auto settled = [&] {
    return RunUntil([&] {
      engine::testing::RunFrames(1);
      auto* preview = view->GetParts().previewAvatar->Customize();
      return presenter->IsTabSelectable() && presenter->IsCellSelectable() && !view->NameText().empty() &&
             !preview->IsLoadingSkin();
    });
  };
  ASSERT_TRUE(settled());
  gallery_.Shows("shop-avatar", 0.03);
  for (const auto& [tab, screen] : {std::pair{"Tab_item", "shop-list"}, {"Tab_gem", "shop-cells"}, {"Tab_featured", "shop-grid"}}) {
    ui.Click(ui.FindByName(tab));
    ASSERT_TRUE(RunUntil([&] {
      engine::testing::RunFrames(1);
      return presenter->IsTabSelectable() && presenter->IsCellSelectable() && view->ShownStyle() != "icon";
    })) << tab;
    gallery_.Shows(screen, 0.03);
  }
  // The package's tab, its cell's info and the info's package button: the package dialog,
  // its name over its contents, the first of them worn by the preview.
  ShopCell* packageCell = CardOnTab(*view, *presenter, "Tab_package", "package-starter");
  ASSERT_NE(packageCell, nullptr);
  ui.Click(&packageCell->object().transform().Find("Info")->object());
  ASSERT_TRUE(RunUntil([&] {
    auto* button = engine::SceneManager::Instance().FindObjectByName("PackageButton");
    return button != nullptr && button->IsActiveInHierarchy();
  })) << "no package button";
  engine::testing::AdvanceSeconds(0.5);
  ui.Click(ui.FindByName("PackageButton"));
  auto* package = OpenDialog<ShopPackageDialog>();
  ASSERT_NE(package, nullptr);
  auto* contents = package->object().GetComponent<ShopPackageView>();
  ASSERT_TRUE(RunUntil([&] {
    engine::testing::RunFrames(1);
    return contents->ItemCount() == 3 && !contents->PackageNameText().empty() && !contents->ItemNameText().empty() &&
           !view->GetParts().previewAvatar->Customize()->IsLoadingSkin();
  })) << "the package dialog never settled";
  gallery_.Shows("shop-package", 0.03);
  CloseDialog(package);
  ui.Click(&shop->object().transform().Find("Body/CloseButton")->object());
  ASSERT_TRUE(DialogGone<ShopDialog>());
  engine::testing::AdvanceSeconds(1.0);

  // The gem draw: its chest, then a tap shows the prize.
  ui.Click(Hud("BasePanel/ShopMenu/GachaButton"));
  auto* gacha = OpenDialog<QKGachaDialog>();
  ASSERT_NE(gacha, nullptr);
  auto* lineup = gacha->object().GetComponent<QKGachaView>();
  ASSERT_TRUE(RunUntil([&] { return lineup->Cells().size() == 2; }));
  gallery_.Shows("gacha", 0.03);
  auto* rewards = ServiceLocator::Get<RewardService>();
  ui.Click(&lineup->Cells()[0]->object().transform().Find("PurchaseButton")->object());
  ASSERT_TRUE(RunUntil([&] { return rewards->IsPrizeShowing(); })) << "no prize display";
  engine::testing::AdvanceSeconds(1.0);
  ui.Click(ui.FindByName("PrizeTapArea"));
  engine::testing::AdvanceSeconds(1.0);
  gallery_.Shows("gacha-prize", 0.03);
  ASSERT_TRUE(RunUntil([&] {
    if (auto* tap = ui.FindByName("PrizeTapArea")) ui.Click(tap);
    engine::testing::AdvanceSeconds(0.5);
    return !rewards->IsPrizeShowing();
  })) << "the prize display never ended";
  CloseDialog(gacha);

  // The presents, as the home panel's present button opens them.
  ServiceLocator::Get<IPresentBoxDialog>()->Open();
  auto* presents = OpenDialog<PresentBoxDialog>();
  ASSERT_NE(presents, nullptr);
  auto* box = presents->object().GetComponent<PresentBoxView>();
  ASSERT_TRUE(RunUntil([&] { return box->Cells().size() >= 2; }));
  gallery_.Shows("presents", 0.03);
}

// A player above level 1: the shop button's bubble, a gem pack bought at the store, and
// a present box of twelve scrolled to its end.
class ShopGalleryTest : public GalleryTest {
 protected:
  void ConfigureServer(devserver::DevServerOptions& options) override {
    WriteFile(options.dataDirectory / "accounts.json",
              R"({"users": [{"atoken": "gallery-token", "userId": 7001, "userName": "Ari", "exp": 150,)"
              R"( "completedTutorialIds": ["t1"]}]})");
  }
};

TEST_F(ShopGalleryTest, TheShopBubbleABoughtGemPackAndAScrolledPresentBox) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* shopButton = Hud("BasePanel/ShopMenu/ShopButton");
  ASSERT_NE(shopButton, nullptr);
  ASSERT_TRUE(RunUntil([&] { return shopButton->transform().Find("ShopBubble")->object().IsActiveSelf(); }))
      << "no shop bubble";
  gallery_.Shows("shop-bubble", 0.03);

  ui.Click(shopButton);
  auto* shop = OpenDialog<ShopDialog>();
  ASSERT_NE(shop, nullptr);
  auto* view = shop->object().GetComponent<ShopView>();
  auto* presenter = shop->object().GetComponent<ShopLifetimeScope>()->Resolve<ShopPresenter>();
  auto idle = [&] {
    return RunUntil([&] {
      engine::testing::RunFrames(1);
      return presenter->IsTabSelectable() && presenter->IsCellSelectable();
    });
  };
  ASSERT_TRUE(idle());
  ShopCell* pack = CardOnTab(*view, *presenter, "Tab_gem", "gem-100");
  ASSERT_NE(pack, nullptr);
  ui.Click(&pack->object().transform().Find("Purchase")->object());
  auto shown = [&](const char* name) -> engine::SceneObject* {
    try {
      return ui.FindByName(name);
    } catch (const std::exception&) {
      return nullptr;  // not up yet
    }
  };
  ASSERT_TRUE(RunUntil([&] { return shown("ConfirmPurchaseButton") != nullptr; })) << "no confirmation";
  engine::testing::AdvanceSeconds(0.5);
  ui.Click(ui.FindByName("ConfirmPurchaseButton"));
  auto* gems = ServiceLocator::Get<QKUserDataService>();
  ASSERT_TRUE(RunUntil([&] { return gems->Gems().Value() == 200; })) << "the pack's gems never came";
  engine::testing::AdvanceSeconds(2.0);  // the wallet's count-up
  if (auto* done = shown("CustomizableCommonDialog")) {
    ui.Click(&done->transform().Find("Body/OkButton")->object());
    engine::testing::AdvanceSeconds(1.0);
  }
  gallery_.Shows("shop-gems-bought", 0.03);
  ui.Click(&shop->object().transform().Find("Body/CloseButton")->object());
  ASSERT_TRUE(DialogGone<ShopDialog>());
  engine::testing::AdvanceSeconds(1.0);

  static const char* const kGifts[] = {"Harvest festival", "Weekly login", "Raid victory", "Castle level 2",
                                       "First friend",     "Photo contest", "Sheep champion", "Builder's bonus",
                                       "Kunai master",     "Thank you!"};
  for (const char* title : kGifts) {
    Server().Presents().Add(7001,
                            {{"title", title}, {"type", "currency"}, {"key", "gold"}, {"value", "100"},
                             {"reason", "A gift from the island"}, {"descExpire", "7 days left"}},
                            {{"prizeBoxId", std::string("gift-") + title},
                             {"prizeItems", Json::array({{{"prizeType", "currency"}, {"prizeId", "gold"},
                                                           {"quantity", 100}, {"rarity", 1}}})}});
  }
  ServiceLocator::Get<IPresentBoxDialog>()->Open();
  auto* presents = OpenDialog<PresentBoxDialog>();
  ASSERT_NE(presents, nullptr);
  auto* box = presents->object().GetComponent<PresentBoxView>();
  ASSERT_TRUE(RunUntil([&] { return box->Cells().size() >= 12; }));
  engine::testing::RunFrames(2);
  auto* list = &box->Cells().back()->object().transform().parent()->parent()->object();
  for (int i = 0; i < 30; ++i) {
    ui.ScrollAt(ui.ScreenCenter(list), {0, -1});
    engine::testing::RunFrames(2);
  }
  engine::testing::AdvanceSeconds(1.0);
  gallery_.Shows("presents-scrolled", 0.03);
}

}  // namespace
}  // namespace hv::testing
