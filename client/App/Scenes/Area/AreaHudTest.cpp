// The HUD of the real area scene against the in-process development server, driven
// as a user drives it: the menu and the home panel, the area's name and room, chat
// with a second player on a plain socket, the developer overlays, and the operator's
// scene change that moves the whole room (and no player can forge).
#include "App/AppShellTestSupport.h"
#include "App/Models/TitleModel.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScene.h"
#include "App/Scenes/SignUp/SignUpPresenter.h"
#include "App/Startup/ShellNeighbours.h"
#include "Core/Records/Action/TextChatData.h"
#include "Core/Records/Extensions/InputFieldExtension.h"
#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Players/Online/OnlineUsersManager.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/WebView/FullScreenWebViewDialog.h"
#include "Core/UI/Chat/SendTextChatView.h"
#include "Core/UI/Chat/SpeechBubbleView.h"
#include "Core/UI/Chat/SpeechBubbleWindowView.h"
#include "Core/UI/Chat/TextChatCellController.h"
#include "Core/UI/Chat/TextChatView.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/UI/Hud/InGameHomeUI.h"
#include "Core/QuarryKnights/Units/UnitUpgradeListDialog.h"
#include "Core/Shops/Shop/ShopView.h"
#include "Core/Shops/Shop/ShopModel.h"
#include "Core/Shops/Shop/ShopPresenter.h"
#include "Core/UI/Hud/MenuView.h"
#include "Core/UI/Notification/QKBaseUIShopBubblePresenter.h"
#include "Core/UI/PlayerStatus/PlayerStatusUIEventHandler.h"
#include "View/UI/ButtonArt.h"
#include "View/UI/DefaultDialogLoader.h"
#include "View/UI/DialogService.h"
#include "View/UI/HudScale.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Testing.h"
#include "engine/UI/Button.h"
#include "engine/Input/Input.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Mask.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UIEvents.h"
#include "engine/UI/UiTestDriver.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <cctype>
#include <cmath>
#include <thread>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

using Json = nlohmann::json;

struct ScreenCase;

class AreaHudTest : public SignedInShellFixture {
 protected:
  AreaHudTest() : SignedInShellFixture("area-hud-token", 7001, "Ari") {}

  void SetUp() override {
    SignedInShellFixture::SetUp();
    // What the start-up does before any world: the room channel waits for the domains,
    // and the developer overlays show only against the development servers.
    ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Develop);
    // And the sign-in, which takes the server's domains.
    auto signingIn = AreaInformationService::GetUserInfo();
    ASSERT_TRUE(RunUntil([&] { return signingIn.IsCompleted(); }));
    ASSERT_TRUE(signingIn.Result());
    auto info = AreaInformationService::LatestSystemInfo();
    ASSERT_TRUE(info && info->has_domains());
    ServiceLocator::Get<DomainService>()->SetupDomains(&info->domains());
    TitleModel({.saveData = ServiceLocator::Get<SaveDataService>(), .user = ServiceLocator::Get<UserRepositorySlot>()})
        .GetProfileAsync();
  }

  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  // Frames of real time: the channel's peers answer on their own threads.
  static void Pump(std::chrono::milliseconds duration) {
    engine::testing::RunUntilReal([] { return false; }, duration);
  }

  // The plaza built and shown, with this client present in its room; returns the room.
  std::string EnterPlaza() {
    return EnterArea([] {
      auto* builder = Find<AreaBuilder>();
      return builder && builder->IsStarted() && InRoom() && ServiceLocator::Get<WSClientService>()->IsAlive();
    });
  }

  // `world` built whole, with this client present in its room; returns the room.
  std::string EnterBuiltWorld(const std::string& world) {
    return EnterArea(
        [] {
          auto* builder = Find<AreaBuilder>();
          return builder && builder->IsComplete() && InRoom();
        },
        world);
  }
  // Switches `o` and every parent of it on, as some moment of its game shows it.
  static void ShowWithParents(engine::SceneObject& o) {
    for (auto* t = &o.transform(); t != nullptr; t = t->parent()) t->object().SetActive(true);
  }

  // Rin, on a socket of its own account, present in `room`.
  std::unique_ptr<devserver::testing::TestWebSocket> Join(const std::string& room, uint32_t uid, const char* name) {
    auto socket = std::make_unique<devserver::testing::TestWebSocket>(
        Server().Port(), devserver::testing::TestWebSocketOptions{.token = SignUpTestUser(name)});
    if (!socket->Connected()) return nullptr;
    socket->Send(Json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(uid)}, {"userId", 0},
                      {"userName", name}, {"profileImageUrl", ""}, {"worldId", room}, {"worldName", "w"}}
                     .dump());
    if (socket->Read().value_or("").find(R"("success":true)") == std::string::npos) return nullptr;
    return socket;
  }
  static int64_t NowMs() { return ServiceLocator::Get<IUnixtimeService>()->UnixtimeMsecOnServer(); }
  static std::string ChatRecord(uint32_t uid, const std::string& name, const std::string& msg) {
    TextChatData line;
    line.name = name;
    line.msg = msg;
    return engine::RecordJson::ToJson(WSSyncData<TextChatData>{WSDataType::TextChat, uid, NowMs(), line});
  }
  // Whether `socket` reads a chat line `msg` within the limit, the client running meanwhile.
  // The app's frames run while a thread of its own reads the socket: a read that times
  // out closes it, so short reads between frames lost the socket whenever the line
  // took longer.
  static bool ReadsChatLine(devserver::testing::TestWebSocket& socket, const std::string& msg) {
    std::atomic<bool> found{false}, done{false};
    std::thread reader([&] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!found && std::chrono::steady_clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        auto frame = socket.Read(std::max(left, std::chrono::milliseconds(1)));
        if (!frame) break;
        const auto parsed = Json::parse(*frame, nullptr, false);
        if (parsed.is_object() && parsed.value("action", "") == "chat" &&
            WSSyncData<TextChatData>::ConvertTo(parsed.value("data", "")).msg == msg) {
          found = true;
        }
      }
      done = true;
    });
    RunUntil([&] { return done.load(); }, std::chrono::seconds(11));
    reader.join();
    return found;
  }

  static std::string Text(std::string_view path) {
    auto* o = Hud(path);
    auto* label = o ? o->GetComponent<engine::Label>() : nullptr;
    return label ? label->text() : std::string("<no label at ") + std::string(path) + ">";
  }
  static float MainCameraWidth() {
    for (auto* camera : engine::SceneManager::Instance().FindObjectsByType<engine::Camera>()) {
      if (camera->object().name() == "MainCamera") return camera->rect().width;
    }
    return -1;
  }

  // The rectangles of the objects named in `names`, shown or not.
  static std::vector<engine::RectTransform*> Named(const std::vector<std::string>& names) {
    std::vector<engine::RectTransform*> found;
    for (auto* rect : engine::SceneManager::Instance().FindObjectsByType<engine::RectTransform>(true)) {
      if (std::find(names.begin(), names.end(), rect->object().name()) != names.end()) found.push_back(rect);
    }
    return found;
  }
  // The parts named in `names`, each shown as some moment of its game shows it, at each
  // of `cases` with the chat panel shut and then open: inside the safe area and clear of
  // the HUD's buttons, of the HUD's parts at `alsoClearOf`, of the open chat panel and
  // of one another, but for the pairs that `inTurns` says take turns in one place.
  void ExpectNamedPartsClearAtEachScreen(const std::vector<std::string>& names, const std::vector<ScreenCase>& cases,
                                         const std::function<bool(const std::string&, const std::string&)>& inTurns,
                                         const std::vector<std::string>& alsoClearOf = {});

  // Upright, Rin joins (her socket kept by the fixture), stands where `where` says (asked
  // once the screen is upright) and says `line`.
  void RinSaysUpright(const std::function<engine::Vector3()>& where, const std::string& line) {
    rinRoom_ = EnterPlaza();
    ASSERT_FALSE(rinRoom_.empty());
    ASSERT_TRUE(RunUntil([] { return Built(); })) << "the plaza was never built";  // the camera behind the player
    rinUpright_ = Join(rinRoom_, kRinUid, "Rin");
    ASSERT_TRUE(rinUpright_);
    engine::Screen::SetSize(720, 1280);
    engine::Screen::SetSafeArea({0, 0, 720, 1280});
    Pump(std::chrono::milliseconds(300));
    rinAt_ = where();
    ASSERT_TRUE(RunUntil([&] {
      RinIsPresent();
      return engine::testing::RunUntilReal(
          [&] {
            auto* player = Find<OnlineUsersManager>()->Find(kRinUid);
            return RinsBubble() && RinsBubble()->object().IsActiveInHierarchy() &&
                   (player->transform().position() - rinAt_).magnitude() < 0.1f;
          },
          std::chrono::milliseconds(500));
    })) << "Rin never stood there";
    engine::testing::RunFrames(2);
    RinSays(line);
  }
  // Rin says `line`; returns once her bubble shows it, faded in.
  void RinSays(const std::string& line) {
    ASSERT_TRUE(RunUntil([&] {
      if (RinsBubble()->Text()->text() != line) RinSends(WSDataType::TextChat, ChatRecord(kRinUid, "Rin", line));
      RinIsPresent();
      return engine::testing::RunUntilReal([&] { return RinsBubble()->Text()->text() == line; },
                                           std::chrono::milliseconds(1000));
    }));
    engine::testing::AdvanceSeconds(1.05);  // faded in
    RinIsPresent();
    engine::testing::RunFrames(2);
  }
  void RinSends(WSDataType kind, const std::string& text) {
    rinUpright_->Send(Json{{"action", kind == WSDataType::TextChat ? "chat" : "msg"},
                           {"room", kind == WSDataType::TextChat ? WSClientData::MainRoomOf(rinRoom_) : rinRoom_},
                           {"hn", std::to_string(kRinUid)}, {"data", text}}
                          .dump());
  }
  // Her Info record again: a silent player is taken away.
  void RinIsPresent() {
    RinSends(WSDataType::Info,
             RecordText(WSDataType::Info, kRinUid, Info(kRinUid, "Rin", MoveText(rinAt_, {0, 0, 0}, 1, NowMs())), NowMs()));
  }
  std::unique_ptr<devserver::testing::TestWebSocket> rinUpright_;
  std::string rinRoom_;
  engine::Vector3 rinAt_;

  static SpeechBubbleView* RinsBubble() {
    auto* users = Find<OnlineUsersManager>();
    auto* rin = users ? users->Find(kRinUid) : nullptr;
    auto* found = rin ? TransformExtension::FindDeepChild(rin->transform(), {"SpeechBubble"}) : nullptr;
    return found ? found->object().GetComponent<SpeechBubbleView>() : nullptr;
  }

  // The HUD's buttons a user sees: active, under no faded-out group, and not in the
  // home panel while it waits off screen.
  static std::vector<engine::Button*> ShownButtons() {
    auto* homePanel = Hud("BasePanel/Home/HomePanel");
    const bool homeOpen = Hud("BasePanel/Home")->GetComponent<InGameHomeUI>()->IsVisible();
    std::vector<engine::Button*> shown;
    for (auto* button : Find<InGameUIController>()->object().GetComponentsInChildren<engine::Button>()) {
      if (!button->IsActiveAndEnabled()) continue;
      bool hidden = false;
      for (auto* t = &button->object().transform(); t != nullptr && !hidden; t = t->parent()) {
        if (&t->object() == homePanel && !homeOpen) hidden = true;
        if (auto* group = t->object().GetComponent<engine::CanvasGroup>()) hidden = hidden || group->alpha() <= 0.f;
      }
      if (!hidden) shown.push_back(button);
    }
    return shown;
  }
  // Their names and screen rectangles.
  static std::vector<std::pair<std::string, engine::Rect>> ShownButtonRects() {
    std::vector<std::pair<std::string, engine::Rect>> rects;
    for (auto* button : ShownButtons()) {
      rects.emplace_back(button->object().name(), engine::RectTransform::Of(&button->object())->WorldRect());
    }
    return rects;
  }

  engine::UiTestDriver ui;
};

TEST_F(AreaHudTest, TheHudShowsTheAreaOpensItsMenusAndChatsWithASecondPlayer) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  Pump(std::chrono::milliseconds(300));

  // The header: the world's name and the room's number.
  const int32_t roomNumber = UserRepository::GetInstance()->WSRoomNumberObservable().Value();
  std::string expected = AreaInformationService::GetCurrentWorldName();
  if (roomNumber != 0) expected += std::to_string(roomNumber);
  ASSERT_FALSE(AreaInformationService::GetCurrentWorldName().empty());
  EXPECT_TRUE(RunUntil([&] { return Text("BasePanel/Header/AreaAddress/Text") == expected; }))
      << Text("BasePanel/Header/AreaAddress/Text") << " vs " << expected;

  // The menu folds out and back; two taps on the menu button leave it closed.
  auto* menu = Hud("BasePanel/Menu")->GetComponent<MenuView>();
  ui.Click(Hud("BasePanel/Menu/MenuButton"));
  EXPECT_TRUE(menu->IsActive());
  ui.Click(Hud("BasePanel/Menu/MenuPanel/CloseButton"));
  EXPECT_FALSE(menu->IsActive());
  ui.Click(Hud("BasePanel/Menu/MenuButton"));
  ui.Click(Hud("BasePanel/Menu/MenuButton"));
  EXPECT_FALSE(menu->IsActive());

  // The home panel: a tab slides it open and narrows the world's camera; the same tab
  // again slides it closed.
  auto* home = Hud("BasePanel/Home")->GetComponent<InGameHomeUI>();
  ui.Click(Hud("BasePanel/Home/HomeMenuButtons/CraftTab"));
  EXPECT_TRUE(home->IsVisible());
  engine::testing::AdvanceSeconds(InGameHomeUI::SlideSeconds + 0.1);
  EXPECT_LT(MainCameraWidth(), 1.f);
  EXPECT_GT(MainCameraWidth(), 0.f);
  ui.Click(Hud("BasePanel/Home/HomeMenuButtons/CraftTab"));
  EXPECT_FALSE(home->IsVisible());
  engine::testing::AdvanceSeconds(InGameHomeUI::SlideSeconds + 0.1);
  EXPECT_FLOAT_EQ(MainCameraWidth(), 1.f);

  // Chat: the button opens the panel; a typed line goes to the room and into the log.
  auto rin = Join(room, kRinUid, "Rin");
  ASSERT_TRUE(rin);
  auto* chat = Hud("BasePanel/TextChat")->GetComponent<TextChatView>();
  ui.Click(Hud("BasePanel/TextChat/ChatButton"));
  ASSERT_TRUE(chat->IsTextChatOpen());
  ui.Type(Hud("BasePanel/TextChat/ChatPanel/SendPanel/Field"), "hello Rin");
  ui.Click(Hud("BasePanel/TextChat/ChatPanel/SendPanel/SendButton"));
  EXPECT_TRUE(ReadsChatLine(*rin, "hello Rin")) << "the server did not relay the line";
  auto* log = Hud("BasePanel/TextChat/ChatPanel/ChatLog")->GetComponent<TextChatCellController>();
  ASSERT_TRUE(RunUntil([&] { return !log->data().empty(); }));
  EXPECT_EQ(log->data().back().Message, "hello Rin");

  // Rin shows up in the scene as a remote player, as a peer does with its Info record.
  auto sendsAsRin = [&](WSDataType kind, const std::string& text) {
    return rin->Send(Json{{"action", kind == WSDataType::TextChat ? "chat" : "msg"},
                          {"room", kind == WSDataType::TextChat ? WSClientData::MainRoomOf(room) : room},
                          {"hn", std::to_string(kRinUid)}, {"data", text}}
                         .dump());
  };
  ASSERT_TRUE(RunUntil([&] {
    sendsAsRin(WSDataType::Info,
               RecordText(WSDataType::Info, kRinUid, Info(kRinUid, "Rin", MoveText({3, 0, 2}, {0, 0, 0}, 1, NowMs())), NowMs()));
    // On Rin's label, which shows once Rin's avatar does.
    return engine::testing::RunUntilReal([] { return RinsBubble() != nullptr && RinsBubble()->IsActiveAndEnabled(); },
                                         std::chrono::milliseconds(500));
  })) << "no bubble above Rin's avatar";
  auto* bubble = RinsBubble();
  auto alpha = [&] { return bubble->object().GetComponent<engine::CanvasGroup>()->alpha(); };
  EXPECT_FLOAT_EQ(alpha(), 0.f);
  engine::testing::RunFrames(2);  // the new bubble starts listening at its first frame

  // Rin's line reaches the log, the bubble window and the bubble above Rin.
  ASSERT_TRUE(sendsAsRin(WSDataType::TextChat, ChatRecord(kRinUid, "Rin", "hi Ari")));
  ASSERT_TRUE(RunUntil([&] { return log->data().back().Message == "hi Ari"; })) << "Rin's line did not come";
  EXPECT_NE(log->data().back().UserId, UserRepository::GetInstance()->UserData()->UserID());
  auto* window = Hud("BasePanel/SpeechBubbleWindow")->GetComponent<SpeechBubbleWindowView>();
  EXPECT_FALSE(window->Items().empty());
  // Its button hides the window and, still shown itself, shows it again.
  auto* bubbleButton = Hud("BasePanel/BubbleWindowButton")->GetComponent<engine::Button>();
  bubbleButton->onClick.Invoke();
  EXPECT_FALSE(window->isDisplay());
  EXPECT_TRUE(bubbleButton->object().IsActiveInHierarchy());
  bubbleButton->onClick.Invoke();
  EXPECT_TRUE(window->isDisplay());
  engine::testing::RunFrames(1);
  EXPECT_EQ(bubble->Text()->text(), "hi Ari");
  // 1.0 s in, 4.0 s shown; a second line one second in restarts it from nothing.
  engine::testing::AdvanceSeconds(1.05);
  EXPECT_FLOAT_EQ(alpha(), 1.f);
  ASSERT_TRUE(sendsAsRin(WSDataType::TextChat, ChatRecord(kRinUid, "Rin", "again")));
  ASSERT_TRUE(RunUntil([&] { return bubble->Text()->text() == "again"; }));
  EXPECT_LT(alpha(), 0.1f) << "the second line starts the bubble over";
  engine::testing::AdvanceSeconds(1.0 + 3.9);
  EXPECT_FLOAT_EQ(alpha(), 1.f);
  engine::testing::AdvanceSeconds(0.8);
  EXPECT_FLOAT_EQ(alpha(), 0.f);

  // The developer overlays: the room's users (Rin and this one) and the echo's time.
  EXPECT_TRUE(RunUntil([] { return Text("DevOverlay/Room/Text") == "2"; })) << Text("DevOverlay/Room/Text");
  EXPECT_TRUE(RunUntil([] {
    const std::string ping = Text("DevOverlay/Ping/Text");
    return !ping.empty() && ping != "--" && std::all_of(ping.begin(), ping.end(), ::isdigit);
  }, std::chrono::seconds(10))) << Text("DevOverlay/Ping/Text");
}

TEST_F(AreaHudTest, AnOperatorsSceneChangeMovesTheClientAndAPlayersDoesNothing) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  const std::string record = R"({"ua":200,"uid":1,"time":)" + std::to_string(NowMs()) +
                             R"(,"data":{"areaName":"novim-skyland-tutorial","spawnPointAddress":""}})";

  // A player's socket writes the same frame: nothing moves.
  auto rin = Join(room, kRinUid, "Rin");
  ASSERT_TRUE(rin);
  engine::Ref<AreaBuilder> plaza(Find<AreaBuilder>());
  ASSERT_TRUE(rin->Send(Json{{"action", "msg"}, {"room", room}, {"hn", std::to_string(kRinUid)}, {"data", record}}.dump()));
  Pump(std::chrono::milliseconds(1500));
  EXPECT_TRUE(plaza) << "a player's frame changed the scene";
  EXPECT_EQ(UserRepository::GetInstance()->CurrentAddress()->areaName, "novim-skyland");

  // Through the operator's door: the client goes to the tutorial world.
  const auto sent = Http("POST", "/operator/room", Json{{"room", room}, {"action", "msg"}, {"uid", 1}, {"data", record}}.dump(),
                         {{"Authorization", "Bearer " + Server().OperatorToken()}, {"Content-Type", "application/json"}});
  ASSERT_EQ(sent.Status(), 200u) << sent.Body();
  ASSERT_TRUE(RunUntil([&] {
    auto* builder = Find<AreaBuilder>();
    return !plaza && builder && builder->IsComplete();
  })) << "the operator's frame did not move the client";
  EXPECT_EQ(UserRepository::GetInstance()->CurrentAddress()->areaName, "novim-skyland-tutorial");
}

TEST_F(AreaHudTest, ALabelTapOpensTheProfileAndLogoutAsksInADialogThatTheHomePanelStepsAsideFor) {
  ASSERT_FALSE(EnterPlaza().empty());

  // Another player's status label, as its status button reports a tap.
  engine::Input::State().SetMousePosition({10, 10});
  engine::testing::RunFrames(1);
  auto other = std::make_shared<UserData>();
  other->SetUserID(7002);
  Find<PlayerStatusUIEventView>()->OnClickedOnlinePlayerStatusButton(other);
  ASSERT_TRUE(engine::testing::RunUntil([] { return !LoadedPages().empty(); })) << "no profile page";
  EXPECT_EQ(LoadedPages().back(), Server().BaseUrl() + "/web/qk2/profile?userId=7002");
  // The page's dialog closes again (its page would report ready and offer a close).
  ASSERT_TRUE(engine::testing::RunUntil([] {
    auto* page = Find<FullScreenWebViewDialog>();
    return page && page->IsShowing() && !page->IsAnimating();
  }));
  Find<FullScreenWebViewDialog>()->Close();
  ASSERT_TRUE(engine::testing::RunUntil([] { return Find<FullScreenWebViewDialog>() == nullptr; }));
  engine::testing::AdvanceSeconds(1.0);

  // With the home panel open, a dialog makes it step aside at once.
  ui.Click(Hud("BasePanel/Home/HomeMenuButtons/HomeTab"));
  engine::testing::AdvanceSeconds(InGameHomeUI::SlideSeconds + 0.1);
  ASSERT_LT(MainCameraWidth(), 1.f);

  ui.Click(Hud("BasePanel/Menu/MenuButton"));
  auto* logout = Hud("BasePanel/Menu/MenuPanel/LogoutButton");
  ASSERT_TRUE(logout->IsActiveInHierarchy()) << "a signed-in account may log out";
  ui.Click(logout);
  auto confirmation = [] {
    auto* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
    auto* dialog = loader ? loader->GetLoadedDialog<CustomizableCommonDialog>() : nullptr;
    return dialog && dialog->okButton() && dialog->okButton()->onClick.ListenerCount() > 0 ? dialog : nullptr;
  };
  ASSERT_TRUE(RunUntil([&] { return confirmation() != nullptr; })) << "no confirmation";
  EXPECT_FALSE(ApiParameter::GetValue(ApiParameter::AtokenKey).empty()) << "nothing is forgotten before OK";
  EXPECT_FALSE(Hud("BasePanel/Home")->GetComponent<InGameHomeUI>()->IsVisible());
  EXPECT_FLOAT_EQ(MainCameraWidth(), 1.f) << "the home panel did not step aside for the dialog";
  engine::testing::AdvanceSeconds(0.5);
  ui.Click(&confirmation()->okButton()->object());
  ASSERT_TRUE(RunUntil([] { return Find<SignUpPresenter>() != nullptr; })) << "logout did not open SignUp";
  EXPECT_TRUE(ApiParameter::GetValue(ApiParameter::AtokenKey).empty());
}

TEST_F(AreaHudTest, TheMenuOpensTheUnitUpgradeListWithTheHeldAssets) {
  ASSERT_FALSE(EnterPlaza().empty());
  ui.Click(Hud("BasePanel/Menu/MenuButton"));
  engine::testing::AdvanceSeconds(0.5);
  auto* button = Hud("BasePanel/Menu/MenuPanel/UnitUpgradeButton");
  ASSERT_NE(button, nullptr);
  ui.Click(button);
  auto list = [] {
    auto* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
    return loader ? loader->GetLoadedDialog<UnitUpgradeListDialog>() : nullptr;
  };
  ASSERT_TRUE(RunUntil([&] { return list() != nullptr && list()->IsShowing() && !list()->Cells().empty(); }))
      << "no list of held assets";
}

TEST_F(AreaHudTest, TheShopButtonOpensTheAvatarShopOnItsAvatarTab) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* button = Hud("BasePanel/ShopMenu/ShopButton");
  ASSERT_NE(button, nullptr);
  ui.Click(button);
  ShopView* shop = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        shop = Find<ShopView>();
        return shop != nullptr && shop->object().IsActiveInHierarchy() && shop->ShownStyle() == "icon";
      },
      std::chrono::seconds(20)))
      << "no avatar shop";
  const auto* model = shop->object().GetComponent<ShopLifetimeScope>()->Resolve<ShopModel>();
  ASSERT_NE(model->SelectedTab(), nullptr);
  EXPECT_EQ(model->SelectedTab()->info.type, "avatar");
}

// A user above level 1 with the day's free advertisement rewards still to take sees the
// shop button's bubble; a tap on the button puts it out. At level 1 it never shows.
class AreaHudShopBubbleTest : public AreaHudTest {
 protected:
  void ConfigureServer(devserver::DevServerOptions& options) override {
    WriteFile(options.dataDirectory / "accounts.json",
              R"({"users": [{"atoken": "area-hud-token", "userId": 7001, "userName": "Ari", "exp": 150,)"
              R"( "completedTutorialIds": ["t1"]}]})");
  }
};

TEST_F(AreaHudShopBubbleTest, AFreeRewardLightsTheShopBubbleUntilTheShopButtonIsTapped) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* button = Hud("BasePanel/ShopMenu/ShopButton");
  ASSERT_NE(button, nullptr);
  auto* presenter = button->GetComponent<QKBaseUIShopBubblePresenter>();
  ASSERT_NE(presenter, nullptr);
  ASSERT_TRUE(RunUntil([&] { return presenter->BubbleShown(); }, std::chrono::seconds(20))) << "no shop bubble";
  ui.Click(button);
  EXPECT_FALSE(presenter->BubbleShown());
}

TEST_F(AreaHudTest, AUserAtLevelOneSeesNoShopBubble) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* button = Hud("BasePanel/ShopMenu/ShopButton");
  ASSERT_NE(button, nullptr);
  Pump(std::chrono::milliseconds(1500));  // the model's one server check
  EXPECT_FALSE(button->GetComponent<QKBaseUIShopBubblePresenter>()->BubbleShown());
}

// Every frame and icon of the buttons the HUD shows has its sprite from the UI art's
// catalog (as the start-up loads it); a button drawn as a bare coloured square fails.
TEST_F(AreaHudTest, EveryShownButtonOfTheHudDrawsItsFrameAndIcon) {
  auto catalog = engine::AssetRegistry::Instance().LoadCatalogAsync(Server().BaseUrl() + "/content/ui/catalog.json");
  ASSERT_TRUE(RunUntil([&] { return catalog.IsCompleted(); }));
  EXPECT_EQ(catalog.Result(), "ui");
  ASSERT_FALSE(EnterPlaza().empty());
  Pump(std::chrono::milliseconds(300));
  const auto buttons = ShownButtons();
  ASSERT_GE(buttons.size(), 15u);
  auto drawn = [](engine::SceneObject& o) {
    auto* loader = o.GetComponent<AddressedSprite>();
    return loader != nullptr && !loader->address().empty() && loader->Shown();
  };
  ASSERT_TRUE(RunUntil(
      [&] {
        return std::all_of(buttons.begin(), buttons.end(), [&](engine::Button* b) { return drawn(b->object()); });
      },
      std::chrono::seconds(10)));
  for (auto* button : buttons) {
    SCOPED_TRACE(button->object().name());
    EXPECT_TRUE(drawn(button->object())) << "no frame";
    // Its icon: a child image with a sprite of its own, shown.
    bool icon = false;
    for (auto* image : button->object().GetComponentsInChildren<engine::Image>()) {
      if (&image->object() != &button->object() && image->IsActiveAndEnabled() && drawn(image->object())) icon = true;
    }
    EXPECT_TRUE(icon) << "no icon";
  }
}

// Every button the HUD shows on entering an area, in landscape and portrait, on small
// and large screens with and without insets: inside the safe area and clear of the
// others; and so is the chat panel once open. The home panel's own buttons wait off
// screen until a tab opens it.
struct ScreenCase {
  int width, height;
  engine::Rect safe;
};
const ScreenCase kScreenCases[] = {
    {1280, 720, {0, 0, 1280, 720}},
    {1920, 1080, {88, 0, 1920 - 2 * 88, 1080}},  // notches at both short sides
    {720, 1280, {0, 0, 720, 1280}},
    {1080, 1920, {0, 64, 1080, 1920 - 64 - 96}},  // a notch on top, a bar below
};

bool InSafeArea(const engine::Rect& r, const engine::Rect& safe, float slack) {
  return r.xMin() >= safe.xMin() - slack && r.yMin() >= safe.yMin() - slack && r.xMax() <= safe.xMax() + slack &&
         r.yMax() <= safe.yMax() + slack;
}

bool Overlap(const engine::Rect& r, const engine::Rect& o, float slack) {
  const float w = std::min(r.xMax(), o.xMax()) - std::max(r.xMin(), o.xMin());
  const float h = std::min(r.yMax(), o.yMax()) - std::max(r.yMin(), o.yMin());
  return w > slack && h > slack;
}

using NamedRects = std::vector<std::pair<std::string, engine::Rect>>;

// Each of `own` inside the safe area and clear of the HUD's `hud` and of the others,
// but for pairs that `inTurns` says take turns in one place.
void ExpectPartsClear(const NamedRects& own, const NamedRects& hud, const engine::Rect& safe,
                      const std::function<bool(const std::string&, const std::string&)>& inTurns) {
  constexpr float kSlack = 0.5f;
  for (size_t i = 0; i < own.size(); ++i) {
    const auto& [name, r] = own[i];
    EXPECT_TRUE(InSafeArea(r, safe, kSlack))
        << name << " leaves the safe area: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    for (const auto& [other, o] : hud) {
      EXPECT_FALSE(Overlap(r, o, kSlack)) << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                                          << " overlaps " << other << " at " << o.x << "," << o.y << " " << o.width
                                          << "x" << o.height;
    }
    for (size_t j = i + 1; j < own.size(); ++j) {
      if (inTurns(name, own[j].first)) continue;
      EXPECT_FALSE(Overlap(r, own[j].second, kSlack)) << name << " overlaps " << own[j].first;
    }
  }
}

void AreaHudTest::ExpectNamedPartsClearAtEachScreen(const std::vector<std::string>& names, const std::vector<ScreenCase>& cases,
                                                    const std::function<bool(const std::string&, const std::string&)>& inTurns,
                                                    const std::vector<std::string>& alsoClearOf) {
  ASSERT_TRUE(RunUntil([&] { return Named(names).size() == names.size(); })) << Named(names).size() << " parts found";
  auto* chat = Hud("BasePanel/TextChat")->GetComponent<TextChatView>();
  auto* chatPanel = Hud("BasePanel/TextChat/ChatPanel");
  for (const bool chatOpen : {false, true}) {
    if (chatOpen) chat->OpenTextChat();
    Pump(std::chrono::milliseconds(600));
    for (const ScreenCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (chatOpen ? " chat open" : ""));
      engine::Screen::SetSize(c.width, c.height);
      engine::Screen::SetSafeArea(c.safe);
      Pump(std::chrono::milliseconds(200));
      // Shown, then frames for what places itself by what else shows (the raid's weapon
      // plate) or turns with the screen once shown (the kunai range's plates).
      const std::vector<engine::RectTransform*> parts = Named(names);
      for (engine::RectTransform* part : parts) ShowWithParents(part->object());
      engine::testing::RunFrames(2);
      NamedRects hud = ShownButtonRects();
      ASSERT_GE(hud.size(), 15u);
      for (const std::string& path : alsoClearOf) hud.emplace_back(path, engine::RectTransform::Of(Hud(path))->WorldRect());
      if (chatOpen) hud.emplace_back("ChatPanel", engine::RectTransform::Of(chatPanel)->WorldRect());
      NamedRects own;
      for (engine::RectTransform* part : parts) own.emplace_back(part->object().name(), part->WorldRect());
      ExpectPartsClear(own, hud, c.safe, inTurns);
    }
  }
  chat->CloseTextChat();
}

TEST_F(AreaHudTest, TheHudsButtonsFitTheSafeAreaWithoutOverlappingAtEveryScreenSize) {
  ASSERT_FALSE(EnterPlaza().empty());
  const auto& cases = kScreenCases;
  ASSERT_FALSE(Hud("BasePanel/Home")->GetComponent<InGameHomeUI>()->IsVisible());
  auto* chat = Hud("BasePanel/TextChat")->GetComponent<TextChatView>();
  auto* chatPanel = Hud("BasePanel/TextChat/ChatPanel");
  for (const bool chatOpen : {false, true}) {
    if (chatOpen) chat->OpenTextChat();
    Pump(std::chrono::milliseconds(600));  // the panel has faded in
    for (const ScreenCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (chatOpen ? " chat open" : ""));
      engine::Screen::SetSize(c.width, c.height);
      engine::Screen::SetSafeArea(c.safe);
      Pump(std::chrono::milliseconds(200));

      struct Shown {
        std::string name;
        engine::Rect rect;
        bool inChat;
      };
      std::vector<Shown> shown;
      for (auto* button : ShownButtons()) {
        bool inChat = false;
        for (auto* t = &button->object().transform(); t != nullptr; t = t->parent()) inChat |= &t->object() == chatPanel;
        shown.push_back({button->object().name(), engine::RectTransform::Of(&button->object())->WorldRect(), inChat});
      }
      ASSERT_GE(shown.size(), 15u);
      // The lines' bubbles lie clear of every button too.
      shown.push_back({"SpeechBubbleWindow",
                       engine::RectTransform::Of(Hud("BasePanel/SpeechBubbleWindow"))->WorldRect(), false});
      if (chatOpen) {
        ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [](const Shown& s) { return s.inChat; }));
        // The panel as a whole: nothing outside it lies under it, neither the voice's
        // counters nor the island's unit button where it shows.
        shown.push_back({"ChatPanel", engine::RectTransform::Of(chatPanel)->WorldRect(), false});
        for (const char* path : {"BasePanel/VoiceChat/VCRoom", "BasePanel/VoiceChat/VoiceIndicator/LeftMeter",
                                 "BasePanel/VoiceChat/VoiceIndicator/RightMeter"}) {
          shown.push_back({path, engine::RectTransform::Of(Hud(path))->WorldRect(), false});
        }
        auto* unit = engine::SceneManager::Instance().FindObjectByName("FortressUnitButton");
        if (unit != nullptr && unit->IsActiveInHierarchy() && unit->GetComponent<engine::CanvasGroup>()->alpha() > 0.f) {
          shown.push_back({"FortressUnitButton", engine::RectTransform::Of(unit)->WorldRect(), false});
        }
      }
      constexpr float kSlack = 0.5f;
      for (size_t i = 0; i < shown.size(); ++i) {
        const engine::Rect& r = shown[i].rect;
        EXPECT_TRUE(InSafeArea(r, c.safe, kSlack))
            << shown[i].name << " leaves the safe area: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        for (size_t j = i + 1; j < shown.size(); ++j) {
          if (shown[j].name == "ChatPanel" && shown[i].inChat) continue;  // its own buttons
          // The bubbles' button hangs on the window's corner, where it shows and hides it.
          if (shown[i].name == "BubbleWindowButton" && shown[j].name == "SpeechBubbleWindow") continue;
          EXPECT_FALSE(Overlap(r, shown[j].rect, kSlack)) << shown[i].name << " overlaps " << shown[j].name;
        }
      }
    }
  }
}

// With the home panel open, at the sizes above and a small landscape screen: the world's
// buttons move left of the panel (none under its foot row or beside it), none overlaps
// another, and the panel's own buttons are all in the safe area.
TEST_F(AreaHudTest, TheOpenHomePanelKeepsTheHudsButtonsLeftOfItAtEveryScreenSize) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* home = Hud("BasePanel/Home")->GetComponent<InGameHomeUI>();
  auto* homeObject = Hud("BasePanel/Home");
  auto* homePanel = Hud("BasePanel/Home/HomePanel");
  std::vector<ScreenCase> cases(std::begin(kScreenCases), std::end(kScreenCases));
  cases.push_back({960, 540, {0, 0, 960, 540}});
  // Opened once: each size after the first is a resize of the window with the panel open.
  home->ShowImmediately();
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea(c.safe);
    Pump(std::chrono::milliseconds(300));
    ASSERT_TRUE(home->IsVisible());
    const engine::Rect panel = engine::RectTransform::Of(homePanel)->WorldRect();
    // The world reaches the panel: no strip of bare background between them.
    EXPECT_NEAR(MainCameraWidth() * static_cast<float>(c.width), panel.xMin(), 1.f);
    std::vector<std::pair<std::string, engine::Rect>> shown;
    bool footer = false;
    for (auto* button : ShownButtons()) {
      const engine::Rect r = engine::RectTransform::Of(&button->object())->WorldRect();
      bool inHome = false;
      for (auto* t = &button->object().transform(); t != nullptr; t = t->parent()) inHome |= &t->object() == homeObject;
      footer |= button->object().name() == "BattleButton";
      const std::string name = button->object().name();
      EXPECT_TRUE(InSafeArea(r, c.safe, 0.5f)) << name << " leaves the safe area";
      if (!inHome) {
        EXPECT_LE(r.xMax(), panel.xMin() + 0.5f) << name << " lies under the home panel";
      }
      shown.emplace_back(name, r);
    }
    EXPECT_TRUE(footer) << "the panel's foot row is not shown";
    ASSERT_GE(shown.size(), 15u);
    for (size_t i = 0; i < shown.size(); ++i) {
      for (size_t j = i + 1; j < shown.size(); ++j) {
        EXPECT_FALSE(Overlap(shown[i].second, shown[j].second, 0.5f))
            << shown[i].first << " overlaps " << shown[j].first;
      }
    }
  }
  home->HideImmediately();
  engine::Screen::SetSize(1280, 720);
  engine::Screen::SetSafeArea({0, 0, 1280, 720});
  Pump(std::chrono::milliseconds(200));
  // Closed again: what waited unseen beside the panel in portrait is back.
  for (const char* part : {"BasePanel/ShopMenu", "BasePanel/VoiceChat", "BasePanel/BubbleWindowButton"}) {
    auto* group = Hud(part)->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr) << part;
    EXPECT_EQ(group->alpha(), 1.f) << part;
    EXPECT_TRUE(group->interactable()) << part;
  }
}

// The raid's labels and buttons, and the lobby games' and the sheep game's over them, in
// a lobby world, the raid's arena and the sheep farm at the screen sizes above and a
// small landscape window: each inside the safe area, clear of the HUD's buttons, of one
// another and of the chat panel once open. Each is shown as some moment of its game
// shows it (the touch buttons, the boss's jumps, a sheep in reach).
TEST_F(AreaHudTest, TheRaidsAndTheLobbysLabelsAndButtonsKeepClearOfTheHudAtEveryScreenSize) {
  const std::vector<std::string> raidParts = {"JumpCount", "AttackIcon_Melee", "AttackIcon_Bomb",
                                              "AttackAndEmoteListButton", "RaidAttackButton",
                                              "RaidChangeWeaponButton"};
  const std::vector<std::string> lobbyParts = {"MemberCount", "WaitingTime", "HostView"};
  const std::vector<std::string> sheepParts = {"MemberCount", "CurrentMoney", "GrabButton", "ThrowButton"};
  auto inTurns = [](const std::string& a, const std::string& b) {
    auto in = [](const std::vector<std::string>& list, const std::string& name) {
      return std::find(list.begin(), list.end(), name) != list.end();
    };
    // The two weapon marks take turns in one place, as do the sheep's grab and throw.
    return (a.rfind("AttackIcon_", 0) == 0 && b.rfind("AttackIcon_", 0) == 0) ||
           (a != b && in({"GrabButton", "ThrowButton"}, a) && in({"GrabButton", "ThrowButton"}, b));
  };
  std::vector<ScreenCase> cases(std::begin(kScreenCases), std::end(kScreenCases));
  cases.push_back({960, 540, {0, 0, 960, 540}});
  for (const std::string world : {"novim-bomb", "novim-raid", "novim-sheep"}) {
    SCOPED_TRACE(world);
    ASSERT_FALSE(EnterBuiltWorld(world).empty());
    std::vector<std::string> names = raidParts;
    if (world == "novim-bomb") names.insert(names.end(), lobbyParts.begin(), lobbyParts.end());
    if (world == "novim-sheep") names.insert(names.end(), sheepParts.begin(), sheepParts.end());
    ExpectNamedPartsClearAtEachScreen(names, cases, inTurns);
    if (HasFatalFailure()) return;
  }
}

// The kunai range's plates and buttons at the screen sizes above and a small landscape
// window, with the chat panel shut and open: each inside the safe area and clear of
// the HUD's buttons, of the bubble window, of the open chat panel and of one another,
// but for the title's and the wave's parts, which take turns in the same places.
TEST_F(AreaHudTest, TheKunaiRangesPlatesAndButtonsKeepClearOfTheHudAtEveryScreenSize) {
  const std::vector<std::string> title = {"KunaiBanner", "KunaiStartButton"};
  const std::vector<std::string> wave = {"ScorePanel", "KunaiTimer", "KunaiCancelButton", "KunaiThrowButton"};
  std::vector<std::string> names = title;
  names.insert(names.end(), wave.begin(), wave.end());
  ASSERT_FALSE(EnterBuiltWorld("novim-kunai").empty());
  auto inTurns = [&](const std::string& a, const std::string& b) {
    auto in = [](const std::vector<std::string>& list, const std::string& name) {
      return std::find(list.begin(), list.end(), name) != list.end();
    };
    return (in(title, a) && in(wave, b)) || (in(wave, a) && in(title, b));
  };
  std::vector<ScreenCase> cases(std::begin(kScreenCases), std::end(kScreenCases));
  cases.push_back({960, 540, {0, 0, 960, 540}});
  ExpectNamedPartsClearAtEachScreen(names, cases, inTurns, {"BasePanel/SpeechBubbleWindow"});
}

// Whether `o` is `ancestor` or lies under it.
bool Under(const engine::SceneObject* o, const engine::SceneObject* ancestor) {
  for (const engine::Transform* t = o ? &o->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (&t->object() == ancestor) return true;
  }
  return false;
}

// A panel opened from the HUD lies over a game's buttons, which lie over the HUD's bar:
// the raid's attack button, which the open menu reaches over at the right, takes a tap
// there while the menu is closed, and the open menu takes it otherwise.
TEST_F(AreaHudTest, TheHudsOpenMenuLiesOverTheGamesButtonsAndTakesTheirTaps) {
  ASSERT_FALSE(EnterBuiltWorld("novim-raid").empty());
  engine::SceneObject* attack = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    for (auto* rect : engine::SceneManager::Instance().FindObjectsByType<engine::RectTransform>(true)) {
      if (rect->object().name() == "RaidAttackButton") attack = &rect->object();
    }
    return attack != nullptr;
  }));
  // Shown as on a touch screen, on a landscape one.
  ShowWithParents(*attack);
  engine::Screen::SetSize(1280, 720);
  engine::Screen::SetSafeArea({0, 0, 1280, 720});
  Pump(std::chrono::milliseconds(300));
  auto hit = [](engine::Vector2 at) -> engine::SceneObject* {
    const auto hits = engine::UIEvents::Current().RaycastAll(at);
    return hits.empty() ? nullptr : hits.front().object;
  };
  auto* panel = Hud("BasePanel/Menu/MenuPanel");
  const engine::Rect button = engine::RectTransform::Of(attack)->WorldRect();
  const engine::Rect menu = engine::RectTransform::Of(panel)->WorldRect();
  ASSERT_TRUE(Overlap(button, menu, 0.5f)) << "the menu no longer reaches over the button";
  const engine::Vector2 both{(std::max(button.xMin(), menu.xMin()) + std::min(button.xMax(), menu.xMax())) / 2,
                             (std::max(button.yMin(), menu.yMin()) + std::min(button.yMax(), menu.yMax())) / 2};
  EXPECT_TRUE(Under(hit(both), attack)) << "the closed menu leaves the tap to the attack button";
  ui.Click(Hud("BasePanel/Menu/MenuButton"));
  Pump(std::chrono::milliseconds(600));
  auto* taken = hit(both);
  EXPECT_TRUE(Under(taken, panel)) << "taken by " << (taken ? taken->name() : "nothing");
  ui.Click(Hud("BasePanel/Menu/MenuPanel/CloseButton"));
  Pump(std::chrono::milliseconds(600));
  EXPECT_TRUE(Under(hit(both), attack)) << "closed again";
}

// The creative world's cube dialog and weapon buttons, its tool bar's cells and its
// place buttons at the screen sizes above and a small landscape one: each inside the
// safe area, clear of the HUD's buttons, of the raid's parts the world also shows and
// of one another, the tools clear of the chat panel as well.
TEST_F(AreaHudTest, TheCreativeWorldsToolBarAndButtonsKeepClearOfTheHudAtEveryScreenSize) {
  ASSERT_FALSE(EnterBuiltWorld("novim-craft").empty());
  const std::vector<std::string> ownNames = {"CubeDialogButton", "WeaponButton", "PlaceButton", "PlaceFinishButton"};
  const std::vector<std::string> raidNames = {"JumpCount", "AttackIcon_Melee", "AttackAndEmoteListButton",
                                              "RaidAttackButton"};
  ASSERT_TRUE(RunUntil([&] { return Named(ownNames).size() == ownNames.size(); })) << "the creative world's parts";
  ASSERT_TRUE(RunUntil([&] { return Named(raidNames).size() == raidNames.size(); })) << "the raid's parts";
  std::vector<engine::RectTransform*> own = Named(ownNames);
  engine::SceneObject* bar = engine::SceneManager::Instance().FindObjectByName("NovimCraftToolBar");
  ASSERT_NE(bar, nullptr);
  for (const auto& cell : bar->children()) own.push_back(engine::RectTransform::Of(cell.get()));
  ASSERT_EQ(own.size(), ownNames.size() + 5) << "five cells";
  std::vector<engine::RectTransform*> others = Named(raidNames);
  for (auto* part : own) ShowWithParents(part->object());
  for (auto* part : others) ShowWithParents(part->object());
  std::vector<ScreenCase> cases(std::begin(kScreenCases), std::end(kScreenCases));
  cases.push_back({960, 540, {0, 0, 960, 540}});
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea(c.safe);
    Pump(std::chrono::milliseconds(200));
    std::vector<std::pair<std::string, engine::Rect>> clear = ShownButtonRects();
    ASSERT_GE(clear.size(), 15u);
    for (auto* part : others) clear.emplace_back(part->object().name(), part->WorldRect());
    // On a screen without notches, the tools the world always shows keep clear of where
    // the chat panel opens too (the place buttons, shown while a cube is placed, may lie
    // under it; a screen that notches narrow or shorten has no room for them elsewhere).
    const engine::Rect chat = engine::RectTransform::Of(Hud("BasePanel/TextChat/ChatPanel"))->WorldRect();
    const bool clearOfChat = c.safe == engine::Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
    constexpr float kSlack = 0.5f;
    for (size_t i = 0; i < own.size(); ++i) {
      const std::string name = own[i]->object().name();
      const engine::Rect r = own[i]->WorldRect();
      if (clearOfChat && name != "PlaceButton" && name != "PlaceFinishButton") {
        EXPECT_FALSE(Overlap(r, chat, kSlack)) << name << " at " << r.x << "," << r.y << " lies under the chat panel";
      }
      EXPECT_TRUE(InSafeArea(r, c.safe, kSlack))
          << name << " leaves the safe area: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
      for (const auto& [other, o] : clear) {
        EXPECT_FALSE(Overlap(r, o, kSlack)) << name << " at " << r.x << "," << r.y << " " << r.width << "x"
                                            << r.height << " overlaps " << other << " at " << o.x << "," << o.y;
      }
      for (size_t j = i + 1; j < own.size(); ++j) {
        EXPECT_FALSE(Overlap(r, own[j]->WorldRect(), kSlack)) << name << " overlaps " << own[j]->object().name();
      }
    }
  }
}

// The sizes a user tried the chat and the bubbles at.
struct ScreenSize {
  int x, y;
};
const ScreenSize kChatScreens[] = {{1280, 720}, {720, 1280}, {1920, 1080}, {960, 540}};

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.5f) {
  return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
         inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

// Typed text is dark on the light box and starts at its left; a line longer than the
// box scrolls so that its end and the blinking caret stay inside it, at every size.
TEST_F(AreaHudTest, TheChatFieldKeepsTheTypedLineAndItsCaretInsideItsBoxAtEveryScreenSize) {
  ASSERT_FALSE(EnterPlaza().empty());
  Hud("BasePanel/TextChat")->GetComponent<TextChatView>()->OpenTextChat();
  Pump(std::chrono::milliseconds(600));
  auto* field = Hud("BasePanel/TextChat/ChatPanel/SendPanel/Field");
  auto* area = Hud("BasePanel/TextChat/ChatPanel/SendPanel/Field/TextArea");
  auto* text = Hud("BasePanel/TextChat/ChatPanel/SendPanel/Field/TextArea/Text")->GetComponent<engine::Label>();
  auto* caret = Hud("BasePanel/TextChat/ChatPanel/SendPanel/Field/TextArea/Caret")->GetComponent<engine::Image>();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(caret, nullptr);
  const engine::Color box = field->GetComponent<engine::Image>()->color();
  EXPECT_GT(std::fabs(box.r - text->color().r) + std::fabs(box.g - text->color().g) + std::fabs(box.b - text->color().b), 1.5f)
      << "the text does not stand out from its box";
  EXPECT_NE(area->GetComponent<engine::Mask>(), nullptr) << "a long line is not clipped to the box";

  auto rect = [](engine::SceneObject* o) { return engine::RectTransform::Of(o)->WorldRect(); };
  auto caretShown = [&] {
    return engine::testing::RunUntilReal([&] { return caret->enabled(); }, std::chrono::milliseconds(1500));
  };
  for (const std::string line : {"hi", "a line much longer than the chat box is wide, typed on and on"}) {
    ui.Type(field, line);
    for (const auto size : kChatScreens) {
      SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + " " + line);
      engine::Screen::SetSize(size.x, size.y);
      engine::Screen::SetSafeArea({0, 0, static_cast<float>(size.x), static_cast<float>(size.y)});
      Pump(std::chrono::milliseconds(100));
      const engine::Rect view = rect(area);
      EXPECT_TRUE(Inside(view, rect(field)));
      EXPECT_FALSE(Overlap(rect(Hud("BasePanel/SpeechBubbleWindow")), rect(Hud("BasePanel/TextChat/ChatPanel")), 0.5f))
          << "the bubble window lies over the open chat";
      EXPECT_TRUE(Inside(view, {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}));
      ASSERT_TRUE(caretShown()) << "no caret while typing";
      const engine::Rect end = rect(&caret->object());
      EXPECT_TRUE(Inside(end, view)) << "the caret at " << end.x << "," << end.y << " leaves the box";
      const engine::Rect shown = rect(&text->object());
      EXPECT_GE(shown.yMin(), view.yMin() - 0.5f);
      EXPECT_LE(shown.yMax(), view.yMax() + 0.5f);
      // The line ends at the caret: a short one from the box's left edge.
      EXPECT_LE(shown.xMin(), end.xMin());
      if (line == "hi") EXPECT_NEAR(shown.xMin(), view.xMin(), 0.5f);
      else EXPECT_LT(shown.xMin(), view.xMin()) << "the start of a long line scrolls out of view";
    }
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetSafeArea({0, 0, 1280, 720});
    field->GetComponent<InputFieldExtension>()->SetText("");
  }
}

// Where a rectangle of a world-space canvas shows on the screen.
engine::Rect OnScreen(const engine::Camera& camera, engine::SceneObject* o) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const auto& corner : engine::RectTransform::Of(o)->GetWorldCorners()) {
    const engine::Vector3 p = camera.WorldToScreenPoint(corner);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

// Two players side by side, each with a long line: each line wraps inside its bubble's
// background, each bubble stands above its player's name plate and HP bar, the two
// bubbles do not cover one another and the two name plates stay apart.
TEST_F(AreaHudTest, PlayersSideBySideKeepTheirPlatesAndWrappedBubblesApart) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  constexpr uint32_t kNoaUid = 2003;
  auto rin = Join(room, kRinUid, "Rin");
  auto noa = Join(room, kNoaUid, "Noa");
  ASSERT_TRUE(rin && noa);
  auto* camera = engine::Camera::main();
  auto* local = Find<LocalPlayer>();
  ASSERT_TRUE(camera && local);
  engine::Vector3 right = camera->transform().right(), forward = camera->transform().forward();
  right.y = forward.y = 0;
  right = right.normalized();
  forward = forward.normalized();
  // Side by side before the camera, a little more than a body apart.
  engine::Vector3 front = camera->transform().position() + forward * 5.f;
  front.y = local->transform().position().y;
  struct Peer {
    devserver::testing::TestWebSocket* socket;
    uint32_t uid;
    const char* name;
    engine::Vector3 at;
  };
  const Peer peers[] = {{rin.get(), kRinUid, "Rin", front - right * 0.45f}, {noa.get(), kNoaUid, "Noa", front + right * 0.45f}};
  auto send = [&](const Peer& p, WSDataType kind, const std::string& text) {
    return p.socket->Send(Json{{"action", kind == WSDataType::TextChat ? "chat" : "msg"},
                               {"room", kind == WSDataType::TextChat ? WSClientData::MainRoomOf(room) : room},
                               {"hn", std::to_string(p.uid)}, {"data", text}}
                              .dump());
  };
  // Their Info records, again and again: a silent player is taken away.
  auto present = [&] {
    for (const Peer& p : peers) {
      send(p, WSDataType::Info, RecordText(WSDataType::Info, p.uid, Info(p.uid, p.name, MoveText(p.at, {0, 0, 0}, 1, NowMs())), NowMs()));
    }
  };
  auto bubbleOf = [](uint32_t uid) -> SpeechBubbleView* {
    auto* users = Find<OnlineUsersManager>();
    auto* player = users ? users->Find(uid) : nullptr;
    auto* t = player ? TransformExtension::FindDeepChild(player->transform(), {"SpeechBubble"}) : nullptr;
    return t ? t->object().GetComponent<SpeechBubbleView>() : nullptr;
  };
  ASSERT_TRUE(RunUntil([&] {
    present();
    return engine::testing::RunUntilReal(
        [&] {
          for (const Peer& p : peers) {
            auto* bubble = bubbleOf(p.uid);
            auto* player = Find<OnlineUsersManager>()->Find(p.uid);
            if (!bubble || !bubble->object().IsActiveInHierarchy() || (player->transform().position() - p.at).magnitude() > 0.1f) {
              return false;
            }
          }
          return true;
        },
        std::chrono::milliseconds(500));
  })) << "Rin and Noa never stood side by side";

  const std::string line = "a long line that cannot fit on one line of a bubble, so it wraps onto the next ones";
  engine::testing::RunFrames(2);  // a bubble starts listening at its first frame shown
  auto said = [&](SpeechBubbleView* bubble) { return bubble ? bubble->Text()->text() : std::string("<no bubble>"); };
  ASSERT_TRUE(RunUntil([&] {
    for (const Peer& p : peers) {
      if (said(bubbleOf(p.uid)) != line) send(p, WSDataType::TextChat, ChatRecord(p.uid, p.name, line));
    }
    present();
    return engine::testing::RunUntilReal([&] { return said(bubbleOf(kRinUid)) == line && said(bubbleOf(kNoaUid)) == line; },
                                         std::chrono::milliseconds(1000));
  }))
      << "the lines did not reach both bubbles: " << said(bubbleOf(kRinUid)) << " / " << said(bubbleOf(kNoaUid));
  engine::testing::AdvanceSeconds(1.05);  // faded in
  present();
  engine::testing::RunFrames(2);

  std::vector<engine::Rect> bubbles, plates, bars;
  for (const Peer& p : peers) {
    SCOPED_TRACE(p.name);
    auto* bubble = bubbleOf(p.uid);
    auto* text = bubble->Text();
    EXPECT_GT(text->lineCount(), 1) << "the line does not wrap";
    auto* background = TransformExtension::FindDeepChild(bubble->object().transform(), {"Background"});
    ASSERT_NE(background, nullptr) << "no background behind the line";
    const engine::Rect back = OnScreen(*camera, &background->object());
    EXPECT_TRUE(Inside(OnScreen(*camera, &text->object()), back)) << "the line runs out of its bubble";
    auto& player = Find<OnlineUsersManager>()->Find(p.uid)->transform();
    auto* plate = TransformExtension::FindDeepChild(player, {"NamePlate"});
    auto* hp = TransformExtension::FindDeepChild(player, {"HP"});
    ASSERT_TRUE(plate && hp);
    const engine::Rect plateRect = OnScreen(*camera, &plate->object());
    const engine::Rect hpRect = OnScreen(*camera, &hp->object());
    EXPECT_GE(hpRect.yMin(), plateRect.yMax() - 0.5f) << "the HP bar is not above the name";
    EXPECT_GE(back.yMin(), hpRect.yMax() - 0.5f) << "the bubble covers the HP bar";
    // Over its own player: centred on its name plate.
    EXPECT_NEAR(hpRect.center().x, plateRect.center().x, 0.5f) << "the HP bar is not over its own player";
    bubbles.push_back(back);
    plates.push_back(plateRect);
    bars.push_back(hpRect);
  }
  EXPECT_FALSE(Overlap(bars[0], bars[1], 0.5f)) << "the two HP bars run into one";
  EXPECT_FALSE(Overlap(bubbles[0], bubbles[1], 0.5f)) << "the two bubbles cover one another";

  // The same two lines in the window of bubbles: one above the other, each on its own
  // background, the newest lowest.
  auto items = Hud("BasePanel/SpeechBubbleWindow")->GetComponent<SpeechBubbleWindowView>()->Items();
  ASSERT_GE(items.size(), 2u);
  auto rect = [](engine::SceneObject* o) { return engine::RectTransform::Of(o)->WorldRect(); };
  const engine::Rect newest = rect(&items.back()->object()), before = rect(&items[items.size() - 2]->object());
  EXPECT_FALSE(Overlap(newest, before, 0.5f)) << "two lines of the window lie on one another";
  EXPECT_LT(newest.yMax(), before.yMin() + 0.5f);
  for (auto* item : {items.back(), items[items.size() - 2]}) {
    auto* message = item->messageText();
    EXPECT_GT(message->lineCount(), 1);
    EXPECT_TRUE(Inside(rect(&message->object()), rect(&item->object().transform().Find("Background")->object())));
  }
  EXPECT_FALSE(Overlap(plates[0], plates[1], 0.5f)) << "the two name plates print over one another";
}

// Rin at the left edge of an upright screen says a long line: her bubble stays wholly
// on the screen, clear of the HUD's left column, and its tail, at its left end, leans
// towards her.
TEST_F(AreaHudTest, ABubbleOfAPlayerAtTheScreensEdgeStaysOnItClearOfTheLeftColumn) {
  const std::string line = "hi Ari, the fountain is just behind you, come and see it";
  RinSaysUpright([] {
    auto* camera = engine::Camera::main();
    engine::Vector3 at = camera->ViewportToWorldPoint({0.03f, 0.45f, 6.f});
    at.y = Find<LocalPlayer>()->transform().position().y;
    return at;
  }, line);
  if (HasFatalFailure()) return;
  auto* camera = engine::Camera::main();
  auto& bubble = RinsBubble()->object().transform();
  const engine::Rect back = OnScreen(*camera, &bubble.Find("Background")->object());
  const engine::Rect tail = OnScreen(*camera, &bubble.Find("Tail")->object());
  const engine::Rect plate =
      OnScreen(*camera, &TransformExtension::FindDeepChild(Find<OnlineUsersManager>()->Find(kRinUid)->transform(), {"NamePlate"})->object());
  ASSERT_LT(plate.center().x, kHudMargin + kHudButtonSize) << "Rin does not stand in the left column's stretch";
  EXPECT_TRUE(Inside(back, {0, 0, 720, 1280})) << "the bubble at " << back.x << "," << back.y << " " << back.width << "x" << back.height;
  for (const auto& [name, r] : ShownButtonRects()) {
    if (r.xMax() <= kHudMargin + kHudButtonSize + 0.5f) {
      EXPECT_FALSE(Overlap(back, r, 0.5f)) << "the bubble lies over " << name;
    }
  }
  EXPECT_GE(tail.yMax(), back.yMin() - 0.5f) << "the tail hangs off the bubble";
  EXPECT_LE(tail.yMax(), back.yMin() + 2.f) << "the tail is not under the bubble";
  EXPECT_GE(tail.xMin(), back.xMin() - 0.5f);
  EXPECT_LT(tail.center().x, back.center().x - back.width / 4) << "the tail does not lean towards Rin";
  engine::Screen::SetSize(1280, 720);
  engine::Screen::SetSafeArea({0, 0, 1280, 720});
}

// Rin at the left edge says a long line; Noa stands where her bubble, moved across clear
// of the left column, comes to lie, a little higher than Rin: the bubble rises above
// Noa's name plate and HP bar, so that her name stays readable.
TEST_F(AreaHudTest, ABubbleMovedAcrossRisesClearOfAnotherPlayersLabel) {
  RinSaysUpright([] {
    engine::Vector3 at = engine::Camera::main()->ViewportToWorldPoint({0.03f, 0.45f, 6.f});
    at.y = Find<LocalPlayer>()->transform().position().y;
    return at;
  }, "hi Ari, the fountain is just behind you, come and see it");
  if (HasFatalFailure()) return;
  auto* camera = engine::Camera::main();
  auto& bubble = RinsBubble()->object().transform();
  const engine::Vector3 rin = camera->WorldToScreenPoint(Find<OnlineUsersManager>()->Find(kRinUid)->transform().position());
  const float across = OnScreen(*camera, &bubble.Find("Background")->object()).center().x;
  engine::Vector3 at = camera->ScreenToWorldPoint({across, rin.y, rin.z});
  at.y = Find<LocalPlayer>()->transform().position().y + 0.15f;
  constexpr uint32_t kNoaUid = 2003;
  const std::string room = rinRoom_;
  auto noa = Join(room, kNoaUid, "Noa");
  ASSERT_TRUE(noa);
  ASSERT_TRUE(RunUntil([&] {
    noa->Send(Json{{"action", "msg"}, {"room", room}, {"hn", std::to_string(kNoaUid)},
                   {"data", RecordText(WSDataType::Info, kNoaUid, Info(kNoaUid, "Noa", MoveText(at, {0, 0, 0}, 1, NowMs())), NowMs())}}
                  .dump());
    RinIsPresent();
    return engine::testing::RunUntilReal(
        [&] {
          auto* player = Find<OnlineUsersManager>()->Find(kNoaUid);
          auto* plate = player ? TransformExtension::FindDeepChild(player->transform(), {"NamePlate"}) : nullptr;
          return plate && plate->object().IsActiveInHierarchy() && (player->transform().position() - at).magnitude() < 0.1f;
        },
        std::chrono::milliseconds(500));
  })) << "Noa's name never showed there";
  RinSays("I mean the one with the lights, right behind you");
  if (HasFatalFailure()) return;
  const engine::Rect back = OnScreen(*camera, &bubble.Find("Background")->object());
  const engine::Rect tail = OnScreen(*camera, &bubble.Find("Tail")->object());
  for (const char* part : {"NamePlate", "HP"}) {
    auto* hers = TransformExtension::FindDeepChild(Find<OnlineUsersManager>()->Find(kNoaUid)->transform(), {part});
    ASSERT_NE(hers, nullptr) << part;
    const engine::Rect r = OnScreen(*camera, &hers->object());
    EXPECT_FALSE(Overlap(back, r, 0.5f)) << "Rin's bubble lies over Noa's " << part;
    EXPECT_FALSE(Overlap(tail, r, 0.5f)) << "Rin's bubble's tail lies over Noa's " << part;
  }
  EXPECT_TRUE(Inside(back, {0, 0, 720, 1280})) << "the bubble rose off the screen";
  engine::Screen::SetSize(1280, 720);
  engine::Screen::SetSafeArea({0, 0, 1280, 720});
}

}  // namespace
}  // namespace hv::testing
