/*
 * Runs the voice service against a fake voice SDK and a permission dialog that the test answers by
 * hand, with the core services bound through the service locator. Frames and seconds pass only
 * when a test advances them, which makes waits, retries, pauses and timers countable. A test sets
 * a world record, calls Init to have it read, then joins; JoinVivox bundles these steps with the
 * sign-in. Results are checked in three places: the service's properties, the calls the fakes
 * recorded, and the lines caught by the log sink.
 */
#include "Core/UI/VoiceChat/VoiceChatService.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/Settings/SettingsService.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/User/UserData.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/UI/VoiceChat/AgoraService.h"
#include "Core/UI/VoiceChat/IOnlineAuthentication.h"
#include "Core/UI/VoiceChat/IVoicePermissions.h"
#include "Core/UI/VoiceChat/OvraVivoxService.h"
#include "Core/UI/VoiceChat/VanduSettingsSetupService.h"
#include "Core/UI/VoiceChat/VoiceSdkFake.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace hv {
namespace {

// Answers each request only when told to, as a platform dialog would.
class PermissionsFake : public IVoicePermissions {
 public:
  bool HasPermission(const std::string& permission) const override {
    return std::find(granted.begin(), granted.end(), permission) != granted.end();
  }
  // Only records the question, so the code under test stays suspended until AnswerAll.
  void RequestPermission(std::string permission, std::function<void(PermissionAnswer)> answered) override {
    asked.push_back(permission);
    pending.push_back(std::move(answered));
  }
  void AnswerAll(PermissionAnswer answer) {
    // Moved out first, so a callback that asks again adds to a fresh list instead of growing the
    // one being walked. The clear matters because a moved-from vector has no guaranteed content.
    // An answer does not change granted, so HasPermission stays as the test set it.
    auto answers = std::move(pending);
    pending.clear();
    for (auto& a : answers) a(answer);
  }

  std::vector<std::string> granted;
  std::vector<std::string> asked;
  std::vector<std::function<void(PermissionAnswer)>> pending;
};

class VoiceChatServiceTest : public ::testing::Test {
 protected:
  VoiceChatServiceTest() {
    // Registered before a test first fetches the voice service, so that its dependencies resolve
    // to the fakes.
    ServiceLocator::Add<IVoiceSdk>(sdk);
    ServiceLocator::Add<IVoicePermissions>(permissions);
    // Both permissions are granted by default, so unmuting asks nothing unless a test clears the
    // list.
    permissions->granted = {IVoicePermissions::RecordAudio, IVoicePermissions::BluetoothConnect};
    logSink_ = engine::Debug::AddSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
  }
  // The sink writes to log through this. It is removed in the destructor body, before the members
  // go, because log is destroyed ahead of services and a later line would reach a dead vector.
  ~VoiceChatServiceTest() override { engine::Debug::RemoveSink(logSink_); }

  // Stores the record only; the service sees it at its next Init. The default channel name holds
  // an underscore and a space on purpose, since the Vivox join is expected to strip them.
  static void SetWorld(const std::string& sdkName, const std::string& channel = "room_1 a", bool isSpatial = true,
                       int audibleDistance = 10, const std::string& userId = "42", const std::string& role = "host") {
    auto world = std::make_shared<proto::WorldInfoResponse>();
    // Calling the mutable accessor is enough to mark this part as present, though empty.
    world->mutable_systeminfo();
    auto* voice = world->mutable_voice();
    voice->set_channelname(channel);
    voice->set_userid(userId);
    voice->set_role(role);
    voice->set_sdk(sdkName);
    voice->set_isspatial(isSpatial);
    voice->set_audibledistance(audibleDistance);
    AreaInformationService::ApplyWorldInfoResponse(world);
  }

  VoiceChatService* Voice() { return ServiceLocator::Get<VoiceChatService>(); }
  OvraVivoxService* Vivox() { return ServiceLocator::Get<OvraVivoxService>(); }

  // Runs frames until the task ends; its error, if any, is rethrown.
  template <class T>
  static void Finish(engine::Task<T>& task, int maxFrames = 2000) {
    // ASSERT_TRUE returns from this helper only: after a timeout Result is not called, but the
    // test itself goes on with its next line.
    ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, maxFrames));
    task.Result();
  }

  // What start-up does for voice: the online services' sign-in.
  void StartUp() {
    auto setup = ServiceLocator::Get<VanduSettingsSetupService>()->Setup();
    Finish(setup);
  }

  // A Vivox world, joined.
  void JoinVivox() {
    StartUp();
    SetWorld("vivox");
    // Called for a Vivox world too, so these tests run with both providers subscribed to the same
    // sinks.
    Voice()->InitAgora();
    Voice()->Init();
    auto join = Voice()->JoinChannel({});
    Finish(join);
  }

  // Compares whole lines, so a text that is only part of a logged line does not match.
  bool Logged(const std::string& text) const { return std::find(log.begin(), log.end(), text) != log.end(); }

  // Members are built in this order and destroyed in reverse, so the loop outlives the services
  // that run on it.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindCoreServices};
  VoiceSdkFake* sdk = new VoiceSdkFake();
  PermissionsFake* permissions = new PermissionsFake();
  std::vector<std::string> log;

 private:
  int logSink_ = 0;
};

TEST(VivoxVolumeTest, AppVolumesMapToSdkLevels) {
  // The levels follow a line from -50 to 20: 0.5 gives -50 + 35 = -15, and 0.25 gives -32.5,
  // expected as -32. Volumes above 1 stay at 20, while negative ones, NaN and minus infinity end
  // at -50. Minus infinity is a real input: VolumeAt yields it for an audible distance of 0.
  const struct {
    float volume;
    int level;
  } cases[] = {{0.f, -50}, {0.25f, -32}, {0.5f, -15}, {1.f, 20}, {1.5f, 20}, {-0.1f, -50},
               {std::numeric_limits<float>::quiet_NaN(), -50}, {-std::numeric_limits<float>::infinity(), -50}};
  for (const auto& c : cases) EXPECT_EQ(OvraVivoxService::ToVivoxVolume(c.volume), c.level) << c.volume;
}

TEST(SpatialVolumeTest, VolumeFallsWithDistanceAndIsZeroWhenBothAreZero) {
  const struct {
    float distance;
    float audible;
    float volume;
  } cases[] = {{0, 10, 1}, {5, 10, 0.5f}, {10, 10, 0}, {15, 10, -0.5f}, {0, 0, 0}};
  for (const auto& c : cases) {
    const float v = SpatialAudioService::VolumeAt(c.distance, c.audible);
    EXPECT_FALSE(std::isnan(v));
    EXPECT_FLOAT_EQ(v, c.volume) << c.distance << " of " << c.audible;
  }
}

TEST_F(VoiceChatServiceTest, AWorldWithoutAKnownProviderJoinsAsOneMemberAndTouchesNoProvider) {
  // An unknown name has to behave exactly like an empty one.
  for (const std::string name : {"", "mumble"}) {
    SetWorld(name);
    Voice()->Init();
    EXPECT_EQ(Voice()->SdkType(), VoiceSDK::NONE) << name;
    auto join = Voice()->JoinChannel({});
    Finish(join);
    // With no provider both join branches are skipped, and the facade's own 1 is what shows.
    EXPECT_EQ(Voice()->ChannelMemberCount(), 1);
    EXPECT_EQ(Voice()->CurrentRole(), "host");
    Voice()->SetInputDevice("mic");
    Voice()->SetInputVolume(0.5f);
    auto leave = Voice()->LeaveChannel(false);
    Finish(leave);
    EXPECT_EQ(Voice()->ChannelMemberCount(), 0);
    // InitAgora has not run here and the property starts as false, so the first true comes from
    // LeaveChannel.
    EXPECT_TRUE(Voice()->IsMuted());
  }
  // The volume and device calls above were made with the provider type NONE; the untouched fake
  // shows that they went nowhere.
  EXPECT_EQ(sdk->initializeCount, 0);
  EXPECT_FALSE(sdk->inputVolume);
}

TEST_F(VoiceChatServiceTest, JoinWaitsForTheWorldAndACancelledWaitEndsQuietly) {
  engine::CancellationTokenSource cts;
  // No Init has run, so the join stays in its wait for the channel information.
  auto cancelled = Voice()->JoinChannel(cts.Token());
  engine::testing::RunFrames(5);
  EXPECT_FALSE(cancelled.IsCompleted());
  cts.Cancel();
  // Finish rethrows a task's error, so getting past this line shows that the cancellation was
  // swallowed.
  Finish(cancelled);
  EXPECT_EQ(Voice()->ChannelMemberCount(), 0);

  auto waiting = Voice()->JoinChannel({});
  engine::testing::RunFrames(3);
  EXPECT_FALSE(waiting.IsCompleted());
  // The record alone does not release the join; the Init after it does.
  SetWorld("");
  Voice()->Init();
  Finish(waiting);
  EXPECT_EQ(Voice()->ChannelMemberCount(), 1);
}

TEST_F(VoiceChatServiceTest, VivoxJoinLogsInWithTheFreshPlayerIdAndPublishesTheRealCount) {
  // A stored mode other than Default makes the replacement checked below visible.
  ServiceLocator::Get<SettingsService>()->SetString(SettingsKey::MicMode, "Music");
  sdk->AddRemote("room1a", "player-b");
  std::vector<int32_t> counts;
  Voice()->ChannelMemberCountProperty().Subscribe([&](int32_t n) { counts.push_back(n); });
  JoinVivox();
  EXPECT_EQ(sdk->lastJoinedChannel, "room1a");  // "_" and " " removed
  EXPECT_EQ(sdk->lastLoginPlayerId, ServiceLocator::Get<IOnlineAuthentication>()->PlayerId());
  EXPECT_EQ(Vivox()->AuthID(), sdk->lastLoginPlayerId);
  // The stored music mode is replaced by Default at the join.
  EXPECT_EQ(Vivox()->AudioPreset(), MicMode::Type::Default);
  EXPECT_EQ(sdk->vadProperties, (std::vector<int>{0, 576, 20}));
  EXPECT_TRUE(sdk->inputMuted);
  EXPECT_TRUE(Voice()->IsMuted());
  // The facade's 1 stands until the provider's count arrives. Within 3.1 seconds the local user
  // and player-b make 2.
  EXPECT_EQ(Voice()->ChannelMemberCount(), 1);
  engine::testing::AdvanceSeconds(3.1);
  EXPECT_EQ(Voice()->ChannelMemberCount(), 2);
  sdk->AddRemote("room1a", "player-c");
  engine::testing::AdvanceSeconds(3.1);
  // The leading 0 is the property's current value, delivered on subscribing; after it each count
  // appears once.
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 2, 3}));

  // A second join leaves first and signs in again: a new participant id.
  const std::string firstId = Vivox()->AuthID();
  Voice()->Init();
  auto again = Voice()->JoinChannel({});
  Finish(again);
  EXPECT_NE(Vivox()->AuthID(), firstId);
  EXPECT_EQ(sdk->lastLoginPlayerId, Vivox()->AuthID());
  EXPECT_EQ(sdk->joinCount, 2);
}

TEST_F(VoiceChatServiceTest, LoginsRetryASecondApartAndAJoinFailsOnceAllElevenFail) {
  sdk->loginFailures = 3;
  JoinVivox();
  // Three refused logins and the one that succeeds.
  EXPECT_EQ(sdk->loginAttempts, 4);
  EXPECT_TRUE(Vivox()->IsJoiningChannel());

  auto leave = Voice()->LeaveChannel(false);
  Finish(leave);
  sdk->loginFailures = 100;
  auto join = Voice()->JoinChannel({});
  // Waits with RunUntil instead of Finish, because Finish would rethrow the very error that the
  // next line expects.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return join.IsCompleted(); }, 30 * 30));
  EXPECT_THROW(join.Result(), VoiceSdkException);
  // The counter runs on from the first join: 4 attempts there and 11 refused ones here.
  EXPECT_EQ(sdk->loginAttempts, 4 + 11);
  EXPECT_TRUE(Logged("Vivox: Login failed too many times"));
  // The leave set the count to 0, and a join that throws never reaches the line that sets it to 1.
  EXPECT_EQ(Voice()->ChannelMemberCount(), 0);
}

TEST_F(VoiceChatServiceTest, AJoinThatYieldsNoChannelFailsInsteadOfShowingOneMember) {
  // The SDK call returns normally but no channel results, so the provider has to notice that by
  // itself.
  sdk->joinSilentlyFails = true;
  StartUp();
  SetWorld("vivox");
  Voice()->Init();
  auto join = Voice()->JoinChannel({});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return join.IsCompleted(); }));
  EXPECT_THROW(join.Result(), VoiceSdkException);
  EXPECT_EQ(Voice()->ChannelMemberCount(), 0);
  EXPECT_FALSE(Vivox()->IsJoiningChannel());

  sdk->joinSilentlyFails = false;
  // The second way to fail, an SDK call that throws, has to end the same way for the caller. It
  // also runs a join right after a failed one.
  sdk->joinThrows = true;
  auto refused = Voice()->JoinChannel({});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return refused.IsCompleted(); }));
  EXPECT_THROW(refused.Result(), VoiceSdkException);
  EXPECT_EQ(Voice()->ChannelMemberCount(), 0);
}

TEST_F(VoiceChatServiceTest, AnAgoraWorldFailsAtOnceAndABadUserIdIsAFormatError) {
  Voice()->InitAgora();
  SetWorld("agora");
  Voice()->Init();
  auto join = Voice()->JoinChannel({});
  engine::testing::RunFrames(1);
  ASSERT_TRUE(join.IsCompleted());
  EXPECT_THROW(join.Result(), VoiceSdkException);
  EXPECT_EQ(Voice()->ChannelMemberCount(), 0);
  // The parsed number reached the provider even though its join then failed.
  EXPECT_EQ(ServiceLocator::Get<AgoraService>()->UserId(), 42u);

  // In turn: a sign, one more than the largest 32-bit value of 4294967295, trailing text, and no
  // text at all.
  for (const std::string bad : {"-1", "4294967296", "12a", ""}) {
    SetWorld("agora", "room", false, 10, bad);
    Voice()->Init();
    auto badJoin = Voice()->JoinChannel({});
    engine::testing::RunFrames(1);
    ASSERT_TRUE(badJoin.IsCompleted());
    EXPECT_THROW(badJoin.Result(), engine::FormatException) << bad;
  }
  // An empty channel completes at once: one member, as the facade counts it.
  SetWorld("agora", "", false, 10, "7");
  Voice()->Init();
  auto empty = Voice()->JoinChannel({});
  Finish(empty);
  EXPECT_EQ(Voice()->ChannelMemberCount(), 1);
}

TEST_F(VoiceChatServiceTest, InputDeviceIsFoundAnywhereInTheList) {
  JoinVivox();
  sdk->inputDevices = {"Built-in Microphone", "Headset"};
  // Second in the list, so a search that looked only at the first entry would not find it.
  Voice()->SetInputDevice("Headset");
  EXPECT_EQ(sdk->activeInputDevice, "Headset");
  // An unlisted name leaves the active device as it was.
  Voice()->SetInputDevice("Webcam");
  EXPECT_EQ(sdk->activeInputDevice, "Headset");
  Voice()->SetInputDevice("");
  // With an empty list even a name that was listed before is not found, and the active device
  // still stays.
  sdk->inputDevices.clear();
  Voice()->SetInputDevice("Built-in Microphone");
  EXPECT_EQ(sdk->activeInputDevice, "Headset");
  EXPECT_TRUE(Logged("###SetInputDevice.availableInputDevice not exists"));
}

TEST_F(VoiceChatServiceTest, OneMemberCountTimerAtATimeAndNoneAfterAFullLeave) {
  JoinVivox();
  EXPECT_EQ(Vivox()->RunningMemberCountTimers(), 1);
  // Each pass is one pause long enough to force a rejoin. Two passes show that timers do not pile
  // up.
  for (int i = 0; i < 2; ++i) {
    engine::Application::Instance().SetPaused(true);
    engine::testing::AdvanceSeconds(2.5);
    engine::Application::Instance().SetPaused(false);
    // Waits for the rejoin to start before waiting for its end; without the first wait the second
    // would succeed at once.
    ASSERT_TRUE(engine::testing::RunUntil([&] { return Vivox()->IsReconnecting(); }));
    ASSERT_TRUE(engine::testing::RunUntil([&] { return !Vivox()->IsReconnecting(); }));
    EXPECT_TRUE(Vivox()->IsJoiningChannel());
    engine::testing::RunFrames(2);
    EXPECT_EQ(Vivox()->RunningMemberCountTimers(), 1);
  }
  // The first join and one rejoin for each of the two pauses.
  EXPECT_EQ(sdk->joinCount, 3);
  auto leave = Voice()->LeaveChannel(false);
  Finish(leave);
  engine::testing::RunFrames(2);
  EXPECT_EQ(Vivox()->RunningMemberCountTimers(), 0);
  // A full leave forgets the channel name, which a leave for a pause has to keep for the rejoin.
  EXPECT_EQ(Vivox()->CurrentChannelName(), "");
}

// An area change while the join still waits on the SDK: the leave ends the join too,
// rather than the join finishing afterwards inside the channel.
TEST_F(VoiceChatServiceTest, AFullLeaveDuringAJoinEndsTheJoinOutsideTheChannel) {
  StartUp();
  SetWorld("vivox");
  Voice()->InitAgora();
  Voice()->Init();
  sdk->AddRemote("room1a", "player-b");
  // Holds the join at a point where the SDK already has the channel active but the join has not
  // finished.
  sdk->holdTransmissionMode = true;
  auto join = Voice()->JoinChannel({});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return sdk->transmissionMode.has_value(); }, 2000));
  ASSERT_FALSE(sdk->ActiveChannels().empty());
  auto leave = Voice()->LeaveChannel(false);
  Finish(leave);
  // Released only after the leave has completed, so the join resumes to find itself outside the
  // channel.
  sdk->holdTransmissionMode = false;
  ASSERT_TRUE(engine::testing::RunUntil([&] { return join.IsCompleted(); }));
  // JoinChannel swallows a cancellation only while it waits for the channel information, so this
  // later one reaches the caller.
  EXPECT_THROW(join.Result(), engine::OperationCanceledException);
  // Long enough for a member count to be published, as in the join test above. With player-b still
  // in the room, a leftover timer would show up as a count other than 0.
  engine::testing::AdvanceSeconds(3.1);
  EXPECT_TRUE(sdk->ActiveChannels().empty());
  EXPECT_FALSE(Vivox()->IsJoiningChannel());
  EXPECT_EQ(Voice()->ChannelMemberCount(), 0);
  EXPECT_EQ(Vivox()->RunningMemberCountTimers(), 0);

  // The next join is whole again.
  auto again = Voice()->JoinChannel({});
  Finish(again);
  EXPECT_TRUE(Vivox()->IsJoiningChannel());
  EXPECT_EQ(Voice()->ChannelMemberCount(), 1);
}

TEST_F(VoiceChatServiceTest, AShortPauseKeepsTheChannelAndALongOneRejoinsWithTheMuteStateKept) {
  JoinVivox();
  Voice()->SetMuted(false);
  // SetMuted only starts the change, which then needs frames to run.
  engine::testing::RunFrames(3);
  ASSERT_FALSE(Voice()->IsMuted());

  engine::Application::Instance().SetPaused(true);
  // This pause and the 2.1 second one below lie on either side of the limit after which the
  // provider rejoins.
  engine::testing::AdvanceSeconds(1.9);
  engine::Application::Instance().SetPaused(false);
  engine::testing::AdvanceSeconds(3);
  EXPECT_EQ(sdk->joinCount, 1);

  engine::Application::Instance().SetPaused(true);
  engine::testing::AdvanceSeconds(2.1);
  engine::Application::Instance().SetPaused(false);
  engine::testing::RunFrames(1);
  ASSERT_TRUE(Vivox()->IsReconnecting());
  // While the rejoin runs, the facade's requests are refused before the haptics step.
  const int haptics = Voice()->HapticsCalls();
  Voice()->SetMuted(true);
  engine::testing::RunFrames(3);
  EXPECT_EQ(Voice()->HapticsCalls(), haptics);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !Vivox()->IsReconnecting(); }));
  EXPECT_EQ(sdk->joinCount, 2);
  EXPECT_EQ(Vivox()->CurrentChannelName(), "room1a");
  // The refused mute request was dropped, not kept for later, so the rejoin brings back the
  // unmuted state from before the pause.
  EXPECT_FALSE(Vivox()->IsMuted());
  EXPECT_FALSE(sdk->inputMuted);
}

TEST_F(VoiceChatServiceTest, UnmutingWaitsForTheMicrophonePermissionAndMutingAsksNothing) {
  JoinVivox();
  permissions->granted.clear();
  Voice()->SetMuted(false);
  engine::testing::RunFrames(3);
  // Both are asked although neither has been answered, so the requests do not wait for each other.
  EXPECT_EQ(permissions->asked, (std::vector<std::string>{IVoicePermissions::RecordAudio,
                                                          IVoicePermissions::BluetoothConnect}));
  EXPECT_TRUE(Voice()->IsMuted());
  permissions->AnswerAll(PermissionAnswer::Denied);  // any answer lets it go on
  engine::testing::RunFrames(3);
  EXPECT_FALSE(Voice()->IsMuted());
  // The wait for the answers counted nothing; only the completed change reached the haptics step.
  EXPECT_EQ(Voice()->HapticsCalls(), 1);

  permissions->asked.clear();
  Voice()->SetMuted(true);
  engine::testing::RunFrames(3);
  // The permissions are still not granted here, so the empty list shows that muting skips the
  // request altogether.
  EXPECT_TRUE(permissions->asked.empty());
  EXPECT_TRUE(Voice()->IsMuted());
  EXPECT_EQ(Voice()->HapticsCalls(), 2);
}

TEST_F(VoiceChatServiceTest, TalkingStreamsFollowTheLocalParticipant) {
  JoinVivox();
  std::vector<bool> talking;
  std::vector<float> volumes;
  Voice()->OnTalkingLocalSubject().Subscribe([&](bool t) { talking.push_back(t); });
  Voice()->TalkingVolumeSubject().Subscribe([&](float v) { volumes.push_back(v); });
  engine::testing::RunFrames(3);
  EXPECT_EQ(talking, (std::vector<bool>{false, false, false}));  // muted: false every frame

  Voice()->SetMuted(false);
  engine::testing::RunFrames(3);
  // Drops what was sent while muted and during the unmuting, so only the speech change below is
  // compared.
  talking.clear();
  sdk->Self()->UpdateSpeech(true, 0.5);
  engine::testing::RunFrames(2);
  // Two frames but one entry: while unmuted, the flag is sent when it changes, not every frame.
  EXPECT_EQ(talking, (std::vector<bool>{true}));
  ASSERT_FALSE(volumes.empty());
  // The energy of 0.5 is scaled by 255.
  EXPECT_FLOAT_EQ(volumes.back(), 127.5f);
}

TEST_F(VoiceChatServiceTest, RemoteVoicesAreSetByDistanceOnlyWithSpatialVoice) {
  auto remote = sdk->AddRemote("room1a", "player-b");
  JoinVivox();
  UserData player;
  player.SetUID(7);
  player.SetAuthID("player-b");
  player.SetCustomAudibleDistance(-1);
  auto* spatial = ServiceLocator::Get<SpatialAudioService>();
  // The world is audible within 10. Distance 5 gives 1 - 5/10 = 0.5 and level -15, and a custom 20
  // at distance 10 gives the same. A volume of 0 also mutes the remote locally, both at the edge
  // of the range and for a custom distance of 0.
  const struct {
    int32_t custom;
    float distance;
    int level;
    bool muted;
  } cases[] = {{-1, 0, 20, false}, {-1, 10, -50, true}, {-1, 5, -15, false}, {20, 10, -15, false}, {0, 0, -50, true}};
  for (const auto& c : cases) {
    player.SetCustomAudibleDistance(c.custom);
    spatial->SetOnlinePlayerSpatialVolume(player, c.distance);
    EXPECT_EQ(remote->LocalVolume(), c.level) << c.custom << " " << c.distance;
    EXPECT_EQ(remote->IsLocallyMuted(), c.muted) << c.custom << " " << c.distance;
  }
  SetWorld("vivox", "room_1 a", false);
  Voice()->Init();
  player.SetCustomAudibleDistance(-1);
  // With spatial voice on, distance 0 would give level 20. The level left by the last case shows
  // that the call returned early.
  spatial->SetOnlinePlayerSpatialVolume(player, 0);
  EXPECT_EQ(remote->LocalVolume(), -50);  // unchanged
  spatial->Reset();
  EXPECT_FALSE(spatial->IsInitialized());
}

// The area's builder, completed by the test instead of a build.
class BuiltArea : public AreaBuilderBase {
 public:
  using AreaBuilderBase::Complete;
};

TEST_F(VoiceChatServiceTest, ARemotePlayersVoiceFollowsItsDistanceToTheLocalCharacterOnceTheAreaIsBuilt) {
  auto remote = sdk->AddRemote("room1a", "player-b");
  JoinVivox();  // a spatial world, audible within 10
  ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Develop);  // refreshed every 0.1 s
  // Read instead of assumed, so the check before the area is built does not depend on the fake's
  // starting level.
  const int untouched = remote->LocalVolume();
  auto* local = engine::SceneObject::Create("Local")->AddComponent<KitCharacterActor>();
  auto* builder = engine::SceneObject::Create("Builder")->AddComponent<BuiltArea>();
  {
    // Lives in its own scope so that it is gone before the character and the builder it was given
    // are destroyed below.
    testing::OnlinePlayersArea area(local, builder);
    engine::testing::RunFrames(1);
    SyncPlayerInfoData info = testing::Info(7, "Rin", testing::MoveText({3, 0, 4}, {0, 0, 0}, 1, area.NowMs()));
    info.authId = "player-b";
    info.audibleDistance = -1;  // the world's distance
    area.Receive(7, WSDataType::Info, info);
    OnlinePlayer* rin = area.users->Find(7);
    ASSERT_NE(rin, nullptr);
    rin->transform().SetPosition({3, 0, 4});
    engine::testing::AdvanceSeconds(0.5);
    EXPECT_EQ(remote->LocalVolume(), untouched) << "nothing before the area is built";

    builder->Complete();
    local->transform().SetPosition({0, 0, 0.001f});  // the local character moved: the next tick sets it
    engine::testing::AdvanceSeconds(0.5);
    // Computes the expected level with the service's own functions, so the test checks which
    // distance is used, not the mapping, which has its own test.
    const auto level = [&](float distance) {
      return OvraVivoxService::ToVivoxVolume(SpatialAudioService::VolumeAt(distance, 10));
    };
    EXPECT_EQ(remote->LocalVolume(), level((engine::Vector3{3, 0, 4} - engine::Vector3{0, 0, 0.001f}).magnitude()));

    local->transform().SetPosition({3, 0, -4});
    engine::testing::AdvanceSeconds(0.5);
    // From z 4 to z -4 with the same x the distance is 8, which gives a volume of 0.2: quiet, but
    // not muted.
    EXPECT_EQ(remote->LocalVolume(), level(8));
    EXPECT_FALSE(remote->IsLocallyMuted());

    // The distance is now 20, so the volume is 1 - 20/10 = -1.
    rin->transform().SetPosition({3, 0, 16});  // beyond the audible distance: muted locally
    engine::testing::AdvanceSeconds(0.5);
    EXPECT_TRUE(remote->IsLocallyMuted());
  }
  engine::DestroyNow(&local->object());
  engine::DestroyNow(&builder->object());
}

TEST_F(VoiceChatServiceTest, RoleIsPublishedOnceSetAndOnlyWhenItChanges) {
  std::vector<std::string> roles;
  Voice()->RoleProperty().Subscribe([&](const std::string& r) { roles.push_back(r); });
  EXPECT_TRUE(roles.empty());
  Voice()->ChangeRole("audience");
  Voice()->ChangeRole("audience");
  Voice()->ChangeRole("host");
  // The repeated "audience" is not sent a second time.
  EXPECT_EQ(roles, (std::vector<std::string>{"audience", "host"}));
  std::vector<std::string> late;
  Voice()->RoleProperty().Subscribe([&](const std::string& r) { late.push_back(r); });
  // The role is replayed to a late subscriber from a buffer of one, so the earlier "audience" does
  // not appear.
  EXPECT_EQ(late, (std::vector<std::string>{"host"}));
}

TEST_F(VoiceChatServiceTest, SignInLogsAndEveryReSignInIsANewPlayer) {
  auto* setup = ServiceLocator::Get<VanduSettingsSetupService>();
  setup->Reset();  // before Setup: only signs out
  auto run = setup->Setup();
  Finish(run);
  EXPECT_TRUE(Logged("AuthenticationService: OnSignedIn"));
  // Copied before signing in again, because the id read afterwards has to differ from it.
  const std::string first = ServiceLocator::Get<IOnlineAuthentication>()->PlayerId();
  auto again = setup->ReSignIn();
  Finish(again);
  EXPECT_TRUE(Logged("AuthenticationService: OnSignedOut"));
  EXPECT_NE(ServiceLocator::Get<IOnlineAuthentication>()->PlayerId(), first);
  setup->Reset();
  EXPECT_FALSE(ServiceLocator::Get<IOnlineAuthentication>()->IsSignedIn());
}

// Online services that refuse every sign-in.
class RefusingAuthentication : public IOnlineAuthentication {
 public:
  engine::Task<void> InitializeAsync() override { co_return; }
  void ClearSessionToken() override {}
  engine::Task<void> SignInAnonymouslyAsync(bool) override {
    // Raised before the throw, since the failure line the test looks for carries this message.
    signInFailed.Invoke("service unavailable");
    throw engine::InvalidOperationException("service unavailable");
    // Never reached, but the keyword makes the function a coroutine. Without it the exception
    // would leave the call itself instead of being held by the task.
    co_return;
  }
  void SignOut(bool) override {}
  bool IsSignedIn() const override { return false; }
  std::string PlayerId() const override { return {}; }
};

TEST_F(VoiceChatServiceTest, AFailedSignInIsLoggedAndFailsTheVivoxJoin) {
  // Added before the setup service is first fetched, so that it signs in through this one.
  ServiceLocator::Add<IOnlineAuthentication>(new RefusingAuthentication());
  auto setup = ServiceLocator::Get<VanduSettingsSetupService>()->Setup();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return setup.IsCompleted(); }));
  EXPECT_THROW(setup.Result(), engine::InvalidOperationException);
  EXPECT_TRUE(Logged("AuthenticationService: SignInFailed message: service unavailable"));

  SetWorld("vivox");
  Voice()->Init();
  auto join = Voice()->JoinChannel({});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return join.IsCompleted(); }));
  // The join fails with the sign-in's error type, not with a VoiceSdkException. The zero login
  // attempts show that it stopped before reaching the voice SDK.
  EXPECT_THROW(join.Result(), engine::InvalidOperationException);
  EXPECT_EQ(sdk->loginAttempts, 0);
  EXPECT_EQ(Voice()->ChannelMemberCount(), 0);
}

}  // namespace
}  // namespace hv
