// Voice chat in the real area scene against the in-process development server: the
// HUD's join, mic and leave buttons driven as a user taps them and seen by a second
// member of the world's voice channel (a voice client of its own), the leave at an
// area change, and a remote player's voice state on its mic badge.
#include "App/AppShellTestSupport.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScene.h"
#include "Core/Records/Socket/WSDataType.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/UI/VoiceChat/PlayerVCStateBadge.h"
#include "Core/UI/VoiceChat/VoiceChatPresenter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Players/Online/OnlineUsersManager.h"
#include "Core/UI/VoiceChat/DevVoiceSdk.h"
#include "Core/UI/VoiceChat/OvraVivoxService.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "Core/Services/Widgets/DisplaySwitcher.h"
#include "Core/UI/VoiceChat/PlayerVCStateView.h"

#include "engine/Core/Testing.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/UiTestDriver.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace hv::testing {
namespace {

using Json = nlohmann::json;
constexpr const char* kChannel = "novim-skyland";  // the world's voice channel

class AreaVoiceTest : public SignedInShellFixture {
 protected:
  AreaVoiceTest() : SignedInShellFixture("area-voice-token", 7001, "Ari") {}

  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  static int64_t NowMs() { return ServiceLocator::Get<IUnixtimeService>()->UnixtimeMsecOnServer(); }
  static VoiceChatService& Voice() { return *ServiceLocator::Get<VoiceChatService>(); }

  // The plaza built, with this client present in its room; returns the room.
  std::string EnterPlaza() { return EnterArea([] { return Built() && InRoom(); }); }

  // Rin on a socket of its own account, present in `room`.
  void JoinAsRin(const std::string& room) {
    room_ = room;
    rin_ = std::make_unique<devserver::testing::TestWebSocket>(
        Server().Port(), devserver::testing::TestWebSocketOptions{.token = RinToken()});
    ASSERT_TRUE(rin_->Connected());
    rin_->Send(Json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(kRinUid)}, {"userId", 0},
                    {"userName", "Rin"}, {"profileImageUrl", ""}, {"worldId", room}, {"worldName", "w"}}
                   .dump());
    ASSERT_NE(rin_->Read().value_or("").find(R"("success":true)"), std::string::npos);
  }
  const std::string& RinToken() {
    if (rinToken_.empty()) rinToken_ = SignUpTestUser("Rin");
    return rinToken_;
  }
  // Rin present in `room` with a voice client of its own, in the world's voice channel,
  // alone there: the server admits to a channel only members of its room. (The plain
  // socket cannot wait for frames: a read that times out closes it.)
  void RinJoinsVoice(const std::string& room) {
    JoinAsRin(room);
    rinVoice_ = std::make_unique<DevVoiceSdk>(Server().WebSocketUrl(), RinToken());
    VoiceLoginOptions login;
    login.playerId = "rin-voice";
    auto loggingIn = rinVoice_->Login(login);
    ASSERT_TRUE(RunUntil([&] { return loggingIn.IsCompleted(); }));
    loggingIn.Result();
    auto joining = rinVoice_->JoinGroupChannel(kChannel, VoiceChannelCapability::AudioOnly);
    ASSERT_TRUE(RunUntil([&] { return joining.IsCompleted(); }));
    joining.Result();
    ASSERT_EQ(rinVoice_->ActiveChannels().at(kChannel).size(), 1u);
  }
  // The client's participant as Rin's voice client sees it; null while it sees none.
  VoiceParticipantPtr SeenByRin() const {
    const std::string id = ServiceLocator::Get<OvraVivoxService>()->AuthID();
    for (const auto& [name, members] : rinVoice_->ActiveChannels()) {
      for (const auto& p : members) {
        if (name == kChannel && !id.empty() && p->PlayerId() == id) return p;
      }
    }
    return nullptr;
  }
  void TearDown() override {
    rinVoice_.reset();
    rin_.reset();
    SignedInShellFixture::TearDown();
  }
  template <class T>
  void RinSends(WSDataType kind, const T& data) {
    ASSERT_TRUE(rin_->Send(Json{{"action", "msg"},
                                {"room", room_},
                                {"hn", std::to_string(kRinUid)},
                                {"data", RecordText(kind, kRinUid, data, NowMs())}}
                               .dump()));
  }

  // An object of the HUD's voice controls, active or not; null when there is none.
  static engine::SceneObject* Voiced(const std::string& path) {
    auto* channel = Find<AreaRoomChannel>();
    auto* found = channel ? channel->object().transform().Find("HudCanvas/BasePanel/VoiceChat/" + path) : nullptr;
    return found ? &found->object() : nullptr;
  }
  static std::string MemberCounter() {
    auto* counter = Voiced("VCRoom/UserCounter");
    auto* label = counter ? counter->GetComponent<engine::Label>() : nullptr;
    return label ? label->text() : std::string();
  }
  static bool ShownInChannel() {
    auto* in = Voiced("InChannelIcon");
    auto* out = Voiced("OutOfChannelIcon");
    return in && out && in->IsActiveInHierarchy() && !out->IsActiveInHierarchy();
  }
  // Which of a badge's four images show ("mute", "open", "talking", "singing"), and
  // whether the badge is seen at all.
  static std::string Badge(engine::SceneObject& player) {
    auto* badge = player.transform().Find(PlayerVCStateBadgeName);
    if (!badge) return "no badge";
    std::string shown = badge->object().GetComponent<engine::CanvasGroup>()->alpha() > 0 ? "seen:" : "hidden:";
    for (const auto& [name, text] : {std::pair{"MuteMicImage", "mute"}, std::pair{"UnmuteMicImage", "open"},
                                     std::pair{"TalkingImage", "talking"}, std::pair{"SingingImage", "singing"}}) {
      auto* image = badge->Find(name);
      if (image && image->object().GetComponent<engine::Image>()->enabled()) shown += std::string(" ") + text;
    }
    return shown;
  }
  static OnlinePlayer* RinInScene() {
    auto* users = Find<OnlineUsersManager>();
    return users ? users->Find(kRinUid) : nullptr;
  }

  std::unique_ptr<devserver::testing::TestWebSocket> rin_;
  std::unique_ptr<DevVoiceSdk> rinVoice_;
  std::string room_;
  std::string rinToken_;
};

TEST_F(AreaVoiceTest, JoiningMutingAndLeavingThroughTheHudReachTheChannelsOtherMember) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  RinJoinsVoice(room);
  engine::UiTestDriver ui;
  EXPECT_EQ(MemberCounter(), "0");
  ASSERT_FALSE(ShownInChannel());
  // The controls belong to the base panel: the screenshot state hides them with it.
  auto* hud = Find<InGameUIController>();
  hud->SetState(InGameUIController::State::ScreenShot);
  EXPECT_FALSE(Voiced("MicButton")->IsActiveInHierarchy());
  hud->SetState(InGameUIController::State::Default);
  EXPECT_TRUE(Voiced("MicButton")->IsActiveInHierarchy());

  // Join: the client logs in to the server's voice presence and joins the world's
  // channel, where Rin sees it arrive muted; both members count.
  ui.Click(ui.FindByName("JoinVoiceButton"));
  ASSERT_TRUE(RunUntil([&] { return SeenByRin() != nullptr; })) << "the client never joined the voice channel";
  VoiceParticipantPtr client = SeenByRin();
  EXPECT_TRUE(client->IsMuted());
  ASSERT_TRUE(RunUntil([] { return MemberCounter() == "2"; })) << "member counter: " << MemberCounter();
  EXPECT_TRUE(ShownInChannel());
  EXPECT_EQ(Voice().ChannelMemberCount(), 2);

  // The mic button opens the mic and closes it again; the server tells Rin each time.
  ui.Click(ui.FindByName("MicButton"));
  EXPECT_TRUE(RunUntil([&] { return !client->IsMuted(); })) << "the unmute never reached the server";
  EXPECT_FALSE(Voice().IsMuted());
  EXPECT_EQ(UserRepository::GetInstance()->UserData()->VoiceState(), 1);
  ui.Click(ui.FindByName("MicButton"));
  EXPECT_TRUE(RunUntil([&] { return client->IsMuted(); })) << "the mute never reached the server";
  EXPECT_TRUE(Voice().IsMuted());
  EXPECT_EQ(UserRepository::GetInstance()->UserData()->VoiceState(), 0);

  // Leave: a full leave, so Rin sees the client go and the client counts nobody.
  ui.Click(ui.FindByName("LeaveVoiceButton"));
  ASSERT_TRUE(RunUntil([&] { return SeenByRin() == nullptr; })) << "the client never left the voice channel";
  ASSERT_TRUE(RunUntil([] { return MemberCounter() == "0"; })) << "member counter: " << MemberCounter();
  EXPECT_TRUE(RunUntil([] { return !ShownInChannel(); })) << "still shown in the channel";
  EXPECT_TRUE(Voice().IsMuted());

  // And back in: the join panel is there again after the leave.
  EXPECT_TRUE(Voiced("ConnectWindow")->GetComponent<DisplaySwitcher>()->isDisplayed());
  engine::testing::AdvanceSeconds(0.5);  // its fade-in
  ui.Click(ui.FindByName("JoinVoiceButton"));
  ASSERT_TRUE(RunUntil([&] { return SeenByRin() != nullptr; })) << "the client could not join again";
  EXPECT_TRUE(RunUntil([] { return ShownInChannel(); }));
}

TEST_F(AreaVoiceTest, AnAreaChangeLeavesTheVoiceChannel) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  RinJoinsVoice(room);
  engine::UiTestDriver ui;
  ui.Click(ui.FindByName("JoinVoiceButton"));
  ASSERT_TRUE(RunUntil([&] { return SeenByRin() != nullptr; })) << "the client never joined the voice channel";

  // The area loads anew: the old scene's end takes the client out of the channel, and
  // the new scene starts outside it.
  EnterPlaza();
  EXPECT_TRUE(RunUntil([&] { return SeenByRin() == nullptr; })) << "the area change left the client in the channel";
  EXPECT_TRUE(RunUntil([] { return MemberCounter() == "0" && !ShownInChannel(); }));
  EXPECT_EQ(Voice().ChannelMemberCount(), 0);
}

TEST_F(AreaVoiceTest, ARemotePlayersVoiceStateShowsOnItsBadge) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  // The local player is in the world's audience: its badge stays hidden.
  auto* player = Find<AreaRoomChannel>()->object().transform().Find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(Badge(player->object()), "hidden: mute");

  JoinAsRin(room);
  // Rin, a speaker, repeats its Info record until it is seen.
  ASSERT_TRUE(RunUntil([&] {
    SyncPlayerInfoData info = Info(kRinUid, "Rin", MoveText({3, 0, 2}, {0, 0, 0}, 1, NowMs()));
    info.vr = VoiceRoleType::Host;
    RinSends(WSDataType::Info, info);
    return engine::testing::RunUntilReal([] { return RinInScene() != nullptr; }, std::chrono::milliseconds(500));
  })) << "no remote player from Rin's Info record";
  engine::Ref<OnlinePlayer> rin = RinInScene();
  ASSERT_TRUE(RunUntil([&] { return rin && Badge(rin->object()) == "seen: mute"; })) << Badge(rin->object());

  // Each VoiceState record redraws the badge: open, talking, muted again.
  for (const auto& [state, shown] : {std::pair{"1", "seen: open"}, std::pair{"2", "seen: talking"},
                                     std::pair{"0", "seen: mute"}}) {
    RinSends(WSDataType::VoiceState, std::string(state));
    EXPECT_TRUE(RunUntil([&] { return rin && Badge(rin->object()) == shown; }, std::chrono::seconds(10)))
        << "state " << state << ": " << (rin ? Badge(rin->object()) : "gone");
  }
}

}  // namespace
}  // namespace hv::testing
