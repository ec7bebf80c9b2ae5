// Voice chat against the in-process development server: the service's own stack (the
// Vivox provider over DevVoiceSdk) and a second client's SDK in one channel, and the
// operator's voice-role command through the room channel.

#include "Core/UI/CoreServiceBindings.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"

#include "Core/Room/Online/RoomChannelTestSupport.h"
#include "Core/UI/VoiceChat/DevVoiceSdk.h"
#include "Core/UI/VoiceChat/OvraVivoxService.h"
#include "Core/UI/VoiceChat/VanduSettingsSetupService.h"
#include "Core/UI/VoiceChat/VoicePresenceFrames.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace hv {
namespace {

using devserver::Json;
using devserver::testing::TestWebSocket;
using devserver::testing::TestWebSocketOptions;

constexpr const char* kChannel = "novim-skyland";

class VoicePresenceEndToEndTest : public testing::RoomChannelFixture {
 protected:
  VoicePresenceEndToEndTest() : RoomChannelFixture(hv::BindCoreServices) {}
  // Signs up, enters the world's room (the server admits to a voice channel only
  // members of its room), and puts the world's voice record (Vivox, this server's
  // channel) in place.
  void EnterVoiceWorld() {
    ASSERT_TRUE(EnterWorld());
    auto status = Channel()->SendStatus("area", kChannel, "1001", 1, "Mika", kChannel, "Skyland",
                                        AppEnvironment::Develop);
    ASSERT_TRUE(PumpUntil([&] { return status.IsCompleted() && Server().RoomConnectionCount() == 1; }));
    auto world = std::make_shared<proto::WorldInfoResponse>(*AreaInformationService::CurrentWorldInfo());
    auto* voice = world->mutable_voice();
    voice->set_channelname(kChannel);
    voice->set_sdk("vivox");
    voice->set_role("host");
    AreaInformationService::ApplyWorldInfoResponse(world);
  }

  template <class T>
  void Finish(engine::Task<T>& task) {
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }, std::chrono::seconds(20)));
    task.Result();
  }

  // The other client's view of the participant `id`; null while it has none.
  static VoiceParticipantPtr Find(const IVoiceSdk& sdk, const std::string& id) {
    for (const auto& [name, members] : sdk.ActiveChannels()) {
      for (const auto& p : members) {
        if (p->PlayerId() == id) return p;
      }
    }
    return nullptr;
  }

  VoiceChatService* Voice() { return ServiceLocator::Get<VoiceChatService>(); }
  OvraVivoxService* Vivox() { return ServiceLocator::Get<OvraVivoxService>(); }
};

TEST_F(VoicePresenceEndToEndTest, TwoClientsSeeEachOthersMembershipMuteStateAndLevel) {
  EnterVoiceWorld();
  if (HasFatalFailure()) return;
  auto setup = ServiceLocator::Get<VanduSettingsSetupService>()->Setup();
  Finish(setup);
  double levelA = 0.3;
  ServiceLocator::Get<DevVoiceSdk>()->SetLevelSource([&] { return levelA; });
  Voice()->InitAgora();
  Voice()->Init();
  auto join = Voice()->JoinChannel({});
  Finish(join);
  const std::string idA = Vivox()->AuthID();
  ASSERT_FALSE(idA.empty());

  // The second client: another account on the same server, present in the room.
  const std::string peerToken = SignUpTestUser("peer");
  auto peerPresence = JoinOnPlainSocket(peerToken, kChannel, 2002);
  ASSERT_TRUE(peerPresence);
  DevVoiceSdk b(Server().WebSocketUrl(), peerToken);
  double levelB = 0;
  b.SetLevelSource([&] { return levelB; });
  VoiceLoginOptions login;
  login.playerId = "player-b";
  auto bLogin = b.Login(login);
  Finish(bLogin);
  auto bJoin = b.JoinGroupChannel(kChannel, VoiceChannelCapability::AudioOnly);
  Finish(bJoin);

  // Each sees the other, muted; A's member count reaches 2 at the next check.
  auto aSeenByB = Find(b, idA);
  ASSERT_TRUE(aSeenByB);
  EXPECT_TRUE(aSeenByB->IsMuted());
  EXPECT_TRUE(b.IsInputMuted());  // a microphone starts closed
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return Vivox()->GetParticipant("player-b") != nullptr; }));
  auto bSeenByA = Vivox()->GetParticipant("player-b");
  EXPECT_TRUE(bSeenByA->IsMuted());
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return Voice()->ChannelMemberCount() == 2; }));

  // B opens its microphone and speaks: A sees the state and the level.
  levelB = 0.6;
  b.SetInputMuted(false);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return bSeenByA->SpeechDetected(); }));
  EXPECT_FALSE(bSeenByA->IsMuted());
  EXPECT_DOUBLE_EQ(bSeenByA->AudioEnergy(), 0.6);

  // A unmutes through the service: B sees it talk, and A's own talking volume follows.
  float talkingVolume = 0;
  Voice()->TalkingVolumeSubject().Subscribe([&](float v) { talkingVolume = v; });
  Voice()->SetMuted(false);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !aSeenByB->IsMuted() && aSeenByB->SpeechDetected(); }));
  EXPECT_DOUBLE_EQ(aSeenByB->AudioEnergy(), 0.3);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return talkingVolume > 76.f; }));
  EXPECT_FLOAT_EQ(talkingVolume, 0.3f * 255.f);

  // A mutes: silence on B's side.
  Voice()->SetMuted(true);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return aSeenByB->IsMuted(); }));
  EXPECT_EQ(aSeenByB->AudioEnergy(), 0.0);
  EXPECT_FALSE(aSeenByB->SpeechDetected());

  // A leaves: B loses it from the channel.
  auto leave = Voice()->LeaveChannel(false);
  Finish(leave);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !Find(b, idA); }));
  EXPECT_EQ(Voice()->ChannelMemberCount(), 0);
}

// Joins started together: one's answer and the other's arrival can come in one frame,
// before the answer is applied; each still sees the other, round after round.
TEST_F(VoicePresenceEndToEndTest, MembersJoiningTogetherSeeEachOther) {
  ASSERT_TRUE(EnterWorld());
  struct Member {
    std::string token;
    std::unique_ptr<TestWebSocket> presence;
    std::unique_ptr<DevVoiceSdk> sdk;
  };
  Member members[2];
  for (int i = 0; i < 2; ++i) {
    members[i].token = SignUpTestUser("member" + std::to_string(i));
    auto presence = JoinOnPlainSocket(members[i].token, kChannel, 3001 + i);
    ASSERT_TRUE(presence);
    members[i].presence = std::move(presence);
    members[i].sdk = std::make_unique<DevVoiceSdk>(Server().WebSocketUrl(), members[i].token);
    VoiceLoginOptions login;
    login.playerId = "member-" + std::to_string(i);
    auto logging = members[i].sdk->Login(login);
    Finish(logging);
  }
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    auto first = members[0].sdk->JoinGroupChannel(kChannel, VoiceChannelCapability::AudioOnly);
    auto second = members[1].sdk->JoinGroupChannel(kChannel, VoiceChannelCapability::AudioOnly);
    Finish(first);
    Finish(second);
    EXPECT_TRUE(engine::testing::RunUntilReal(
        [&] { return Find(*members[0].sdk, "member-1") && Find(*members[1].sdk, "member-0"); },
        std::chrono::seconds(5)));
    for (Member& m : members) {
      auto leaving = m.sdk->LeaveAllChannels();
      Finish(leaving);
    }
  }
}

TEST_F(VoicePresenceEndToEndTest, OnlyAnOperatorsFrameChangesTheVoiceRole) {
  ASSERT_TRUE(EnterWorld());
  WSClientService* ws = Channel();
  auto status =
      ws->SendStatus("area", "novim-skyland", "1001", 1, "Mika", "novim-skyland", "Skyland", AppEnvironment::Develop);
  ASSERT_TRUE(PumpUntil([&] { return status.IsCompleted() && Server().RoomConnectionCount() == 1; }));
  Pump(std::chrono::milliseconds(50));

  // As the voice presenter handles the command.
  WSClientReceiver receiver(engine::FrameLoop::Current().GetPostTarget(), hv::testing::ReceiverCollaborators());
  receiver
      .Subscribe(WSDataType::Change_VoiceRole,
                 [this](const WSSyncDataWithRawData& record) {
                   const Json parsed = Json::parse(record.GetRawData());
                   Voice()->ChangeRole(parsed["data"].value("role", ""));
                 })
      .AddTo(subs_);

  // A player of the room sends the command itself: it is dropped.
  auto peer = std::make_unique<TestWebSocket>(Port(), TestWebSocketOptions{.token = SignUpTestUser("peer")});
  ASSERT_TRUE(peer->Connected());
  peer->Send(Json{{"action", "status"}, {"uid", "2002"}, {"worldId", "novim-skyland"}}.dump());
  ASSERT_NE(peer->Read().value_or("").find("\"success\":true"), std::string::npos);
  const std::string forged = R"({"ua":50,"uid":2002,"time":1,"data":{"role":"host"}})";
  peer->Send(Json{{"action", "msg"}, {"room", "novim-skyland"}, {"hn", "2002"}, {"data", forged}}.dump());
  Pump(std::chrono::milliseconds(300));
  EXPECT_EQ(Voice()->CurrentRole(), "");

  // The same command through the operator's door is taken.
  const Json body{{"room", "novim-skyland"}, {"action", "msg"}, {"uid", 7},
                  {"data", R"({"ua":50,"uid":7,"time":1,"data":{"role":"host"}})"}};
  auto reply = Http("POST", "/operator/room", body.dump(), {{"Authorization", "Bearer " + Server().OperatorToken()}});
  ASSERT_EQ(reply.Status(), 200u) << reply.Body();
  ASSERT_TRUE(PumpUntil([&] { return Voice()->CurrentRole() == "host"; }));
}

TEST(VoicePresenceFramesTest, ReadsTheServersFramesAndNothingElse) {
  auto joined = VoicePresenceFrames::Read(
      R"({"action":"voice-joined","channel":"r","participants":[{"id":"a","muted":false,"speech":true,"energy":2}]})");
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->kind, VoicePresenceEvent::Kind::Joined);
  EXPECT_EQ(joined->participants.at(0).energy, 1.0);  // bounded
  for (const char* bad : {"", "[]", R"({"action":"voice-joined","channel":"r","participants":[]})",
                          R"({"action":"voice-added","channel":"r","participant":{"id":"a","muted":1}})",
                          R"({"action":"voice-removed","channel":"","participant":"a"})",
                          R"({"action":"voice-login","success":"yes"})", R"({"action":"bmsg","channel":"r"})",
                          R"({"action":"voice-left","channel":"r","x":[[[[[[[[[[[]]]]]]]]]]]})"}) {
    EXPECT_FALSE(VoicePresenceFrames::Read(bad)) << bad;
  }
}

}  // namespace
}  // namespace hv
