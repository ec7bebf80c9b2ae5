// The voice presenter driven through its buttons and the room channel, the speaker
// invitations and the operators' messages.
#include "Core/UI/VoiceChat/VoiceRecords.h"
#include "Core/UI/VoiceChat/VoiceChatLifetimeScope.h"
#include "Core/UI/VoiceChat/VoiceChatModel.h"
#include "Core/UI/VoiceChat/OpenVoiceDialogs.h"
#include "Core/UI/VoiceChat/VoiceChatHud.h"
#include "Core/UI/VoiceChat/VoiceChatPresenter.h"
#include "Core/UI/VoiceChat/VoiceChatTestSupport.h"
#include "Core/UI/VoiceChat/OvraVivoxService.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/UI/VoiceChat/SoundSettingViews.h"
#include "Core/UI/VoiceChat/SpeakerDialogs.h"
#include "Core/UI/VoiceChat/VoiceChatDialogs.h"
#include "View/UI/Dialog.h"
#include "View/UI/TapFeedback.h"

#include "Base/Settings/SettingsService.h"

#include "engine/App/Application.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/UI/RichText.h"
#include "engine/UI/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

using namespace hv::dialog_templates;

// The fixture drives a real VoiceChatPresenter through a hand-built HUD. The pointers below stay
// null until BuildHud runs, so a test calls it before it touches them. Settings and the voice
// world are prepared ahead of that call when a test is about what the start step makes of them.
class VoiceChatPresenterTest : public testing::VoiceChatFixture {
 protected:
  // The HUD's voice controls and the presenter, wired as the area scene's scope does.
  void BuildHud() {
    auto* hud = MakeRect("Hud", ui.Find("UI/Canvas"));
    Stretch(hud);
    // Tests find the buttons by these object names through FindByName, so a rename here has to be
    // repeated in the tests.
    auto* micButton = MakeButton("MicButton", hud, {-300, -600});
    auto* unmute = MakeRect("Unmute", hud)->AddComponent<engine::Image>();
    auto* mute = MakeRect("Mute", hud)->AddComponent<engine::Image>();
    // The two state images are display only. With raycasts off they cannot take a tap meant for a
    // control they overlap.
    unmute->SetRaycastTarget(false);
    mute->SetRaycastTarget(false);
    micView = hud->AddComponent<SwitchMicStateView>();
    micView->SetParts(micButton, unmute, mute);
    muteImage = mute;

    // Builds one fading panel. The CanvasGroup is added first so that it is already on the object
    // when the fade view arrives.
    auto fade = [&](const char* name) {
      auto* o = MakeRect(name, hud);
      o->AddComponent<engine::CanvasGroup>();
      return o->AddComponent<EasyFadeUIView>();
    };
    auto* connectWindow = MakeRect("ConnectWindow", hud);
    auto* connectSwitcher = connectWindow->AddComponent<DisplaySwitcher>();
    connectSwitcher->SetTarget(fade("ConnectFade"));
    auto* disconnectWindow = MakeRect("DisconnectWindow", hud);
    auto* disconnectSwitcher = disconnectWindow->AddComponent<DisplaySwitcher>();
    disconnectSwitcher->SetTarget(fade("DisconnectFade"));
    // The LoadingImage sits on the outer object and turns the inner "Spin" child. Tests read the
    // outer object's active flag, through owner(), to tell whether the spinner shows.
    auto spinner = [&](const char* name) {
      auto* o = MakeRect(name, hud);
      auto* loading = o->AddComponent<LoadingImage>();
      loading->SetLoadingImage(&MakeRect("Spin", o)->transform());
      return loading;
    };
    connectIcon = MakeRect("ConnectIcon", hud);
    disconnectIcon = MakeRect("DisconnectIcon", hud);
    joinSpinner = spinner("JoinSpinner");
    // connectIcon is the one lit while the user is in the channel and disconnectIcon the one lit
    // while out of it. The join spinner and both icons are also kept as members because the tests
    // check them.
    VoiceChannelConnectionView::Parts parts;
    parts.connectIcon = connectIcon;
    parts.disconnectIcon = disconnectIcon;
    parts.connectWindow = connectSwitcher;
    parts.disconnectWindow = disconnectSwitcher;
    parts.recommendWindow = fade("Recommend");
    parts.connectButton = MakeButton("JoinButton", hud, {0, -600});
    parts.disconnectButton = MakeButton("LeaveButton", hud, {300, -600});
    parts.connectLoadingImage = joinSpinner;
    parts.disconnectLoadingImage = spinner("LeaveSpinner");
    connection = hud->AddComponent<VoiceChannelConnectionView>();
    connection->SetParts(parts);
    auto* noticeObject = MakeRect("Notice", hud);
    noticeObject->AddComponent<engine::CanvasGroup>();
    notice = noticeObject->AddComponent<VoiceChannelNotice>();

    presenter = hud->AddComponent<VoiceChatPresenter>();
    // Construct runs before any frame does. The presenter's service pointers start as null, and
    // its start step needs them set.
    presenter->Construct(ServiceLocator::Get<VoiceChatService>(), ServiceLocator::Get<SettingsService>(),
                         ServiceLocator::Get<VoiceChatModel>(), ServiceLocator::Get<DialogService>(),
                         ServiceLocator::Get<GFDialogService>(), ServiceLocator::Get<ILocalizationService>(),
                         ServiceLocator::Get<UserRepositorySlot>(), sender.get(), receiver.get(), micView, connection,
                         notice);
    // These frames let the presenter's start step run, so on return the stored settings are
    // applied and the first voice state is published.
    engine::testing::RunFrames(2);
  }
  SettingsService& settings() { return *ServiceLocator::Get<SettingsService>(); }

  SwitchMicStateView* micView = nullptr;
  engine::Image* muteImage = nullptr;
  VoiceChannelConnectionView* connection = nullptr;
  VoiceChannelNotice* notice = nullptr;
  VoiceChatPresenter* presenter = nullptr;
  engine::SceneObject* connectIcon = nullptr;
  engine::SceneObject* disconnectIcon = nullptr;
  LoadingImage* joinSpinner = nullptr;
};

TEST_F(VoiceChatPresenterTest, StartAppliesTheStoredSettingsAndPublishesAMutedMic) {
  // Both values are stored before BuildHud, so it is the start step that has to pick them up and
  // not the change handler.
  settings().SetFloat(SettingsKey::MicVolume, 0.5f);
  settings().SetString(SettingsKey::MicMode, "Music2");
  voice().InitAgora();  // start-up leaves the facade muted
  BuildHud();
  // The store holds a fraction and the user record a number 400 times as large: 0.5 becomes 200,
  // and 0.25 further down becomes 100.
  EXPECT_EQ(user()->UserData()->MicVolume(), 200);
  EXPECT_EQ(user()->UserData()->MicMode(), 1);
  EXPECT_EQ(user()->UserData()->VoiceState(), 0);
  EXPECT_TRUE(muteImage->enabled());
  // Just the last record is compared, so the start may publish more than once as long as it ends
  // on "0", the muted state.
  auto states = SentVoiceStates();
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back(), "0");

  // Later changes of the store apply at once.
  settings().SetFloat(SettingsKey::MicVolume, 0.25f);
  settings().SetString(SettingsKey::MicMode, "Default");
  // No frame runs between the store's setters and these checks, so the presenter has to apply a
  // change inside the setter call itself.
  EXPECT_EQ(user()->UserData()->MicVolume(), 100);
  EXPECT_EQ(user()->UserData()->MicMode(), 0);
}

TEST_F(VoiceChatPresenterTest, TheMicButtonOfAMutedHostOpensTheVoiceChatDialogInstead) {
  localization->SetTable({{"MIC_EVENT", "Speakers only"}, {"K-YA2H", "Tap the mic to talk"}});
  voice().InitAgora();
  BuildHud();
  // The role lives in two places: here in the user record, and separately in the facade. Setting
  // the record alone leaves the facade's role as it was, and the dialog's text follows the facade.
  user()->SetVoiceRole(VoiceRoleType::Host);
  ui.Click(ui.FindByName("MicButton"));
  Settle();
  auto* dialog = loader().GetLoadedDialog<VoiceChatDialog>();
  ASSERT_NE(dialog, nullptr) << ::testing::PrintToString(failures);
  EXPECT_TRUE(dialog->IsShowing());
  // The facade's role is not "host" yet: the event text.
  EXPECT_EQ(dialog->VoiceChatText()->text(), "Speakers only");
  ui.Click(ui.FindByName("OkButton"));
  Settle();
  // The first dialog has to be unloaded before the second tap. Otherwise the lookup below could
  // find the old one and the test would pass without a new dialog.
  EXPECT_EQ(loader().GetLoadedDialog<VoiceChatDialog>(), nullptr);

  // With the facade's role now "host" as well, the same tap shows the other text.
  voice().ChangeRole("host");
  Settle();
  ui.Click(ui.FindByName("MicButton"));
  Settle();
  dialog = loader().GetLoadedDialog<VoiceChatDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->VoiceChatText()->text(), "Tap the mic to talk");
  EXPECT_EQ(loader().GetLoadedDialog<MicPermissionDialog>(), nullptr);
}

TEST_F(VoiceChatPresenterTest, WithoutTheMicrophonePermissionTheButtonOpensThePermissionDialog) {
  permissions->granted = false;  // and refused when asked
  BuildHud();
  // An audience seat gets the tap past the role check, so the refused permission is what stops the
  // unmute.
  user()->SetVoiceRole(VoiceRoleType::Audience);
  ui.Click(ui.FindByName("MicButton"));
  Settle();
  auto* dialog = loader().GetLoadedDialog<MicPermissionDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShowing());
  // A refused permission leaves the published state at 0, muted.
  EXPECT_EQ(user()->UserData()->VoiceState(), 0);
  // The permission must really have been requested. Opening the dialog without asking would fail
  // here.
  EXPECT_GT(permissions->requests, 0);
  ui.Click(ui.FindByName("OkButton"));
  Settle();
  EXPECT_EQ(loader().GetLoadedDialog<MicPermissionDialog>(), nullptr);
}

TEST_F(VoiceChatPresenterTest, JoinAndLeaveThroughTheButtons) {
  BuildHud();
  // Before a join the HUD shows the out-of-channel icon. The two icons swap on joining and swap
  // back on leaving.
  EXPECT_TRUE(disconnectIcon->IsActiveSelf());
  EXPECT_FALSE(connectIcon->IsActiveSelf());
  ui.Click(ui.FindByName("JoinButton"));
  Settle();
  EXPECT_TRUE(connectIcon->IsActiveSelf());
  EXPECT_FALSE(disconnectIcon->IsActiveSelf());
  EXPECT_FALSE(joinSpinner->owner()->IsActiveSelf());

  ui.Click(ui.FindByName("LeaveButton"));
  Settle();
  EXPECT_FALSE(connectIcon->IsActiveSelf());
  EXPECT_TRUE(disconnectIcon->IsActiveSelf());
  // Leaving resets more than the icons: the member count returns to 0, the facade is muted and the
  // user record says 0 again.
  EXPECT_EQ(voice().ChannelMemberCount(), 0);
  EXPECT_TRUE(voice().IsMuted());
  EXPECT_EQ(user()->UserData()->VoiceState(), 0);
}

TEST_F(VoiceChatPresenterTest, AFailedJoinTakesTheSpinnerAwayAndTellsTheUser) {
  BuildHud();
  // The test calls CompleteJoinAsync directly and so skips the button, which is why the spinner is
  // switched on by hand.
  joinSpinner->SetActiveLoadingImage(true);  // as the join tap left it
  ASSERT_TRUE(joinSpinner->owner()->IsActiveSelf());
  auto failing = []() -> engine::Task<void> {
    auto frame = engine::NextFrame();
    co_await frame;
    throw engine::InvalidOperationException("the voice service refused the join");
  };
  // The returned task is kept so that the test can check that the flow ran to its end in spite of
  // the exception.
  auto done = presenter->CompleteJoinAsync(failing());
  Settle();
  ASSERT_TRUE(done.IsCompleted());
  EXPECT_FALSE(joinSpinner->owner()->IsActiveSelf());
  EXPECT_FALSE(connectIcon->IsActiveSelf());
  auto* message = loader().GetLoadedDialog<MessageDialog>();
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->IsShowing());
  // CompleteJoinAsync has to absorb the exception itself. If it let it escape, the user would see
  // the message but the fixture's failure list would not stay empty.
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

TEST_F(VoiceChatPresenterTest, EachVoiceStateChangeOfTheLocalPlayerSendsOneRecord) {
  voice().InitAgora();
  BuildHud();
  // The start step publishes records of its own. Their count is remembered so that the comparison
  // below covers just what the model calls cause.
  const std::size_t atStart = SentVoiceStates().size();
  auto* model = ServiceLocator::Get<VoiceChatModel>();
  model->OnTalkingLocalUser(true);  // muted: talking changes nothing
  // Unmuting gives "1" although talking was reported a moment before. Speech reported while muted
  // is not carried over, so it takes the next report to reach "2".
  model->OnSwitchMutedProperty(false);
  model->OnTalkingLocalUser(true);
  model->OnTalkingLocalUser(false);
  model->OnSwitchMutedProperty(true);
  model->OnTalkingLocalUser(true);
  auto states = SentVoiceStates();
  // Guards the iterator arithmetic below: with fewer records than atStart, begin() plus the offset
  // would run past the end, which is undefined.
  ASSERT_GE(states.size(), atStart);
  // Six model calls give four records. Unmute sends 1, talking 2, silence 1 and mute 0, while the
  // two talking reports made under mute send nothing.
  EXPECT_EQ(std::vector<std::string>(states.begin() + static_cast<std::ptrdiff_t>(atStart), states.end()),
            (std::vector<std::string>{"1", "2", "1", "0"}));
  EXPECT_TRUE(muteImage->enabled());
}

TEST_F(VoiceChatPresenterTest, AnEmptyChannelShowsTheNoticeForTwoSecondsThenFadesItOut) {
  BuildHud();
  ASSERT_EQ(voice().ChannelMemberCount(), 0);
  // IsConnected is more than a query: with nobody in the channel it also brings up the notice,
  // which is what the rest of the test watches.
  EXPECT_FALSE(presenter->IsConnected());
  engine::testing::RunFrames(1);
  EXPECT_TRUE(notice->IsDisplay());
  // At 1.9 s the hold of NoticeHoldMilliseconds, 2000 ms, is not over, so the notice is still
  // fully opaque.
  engine::testing::AdvanceSeconds(1.9);
  EXPECT_FLOAT_EQ(notice->canvasGroup()->alpha(), 1.f);
  // The clock is now at 3.1 s, about 1.1 s into the 2 s fade, so the alpha must lie strictly
  // between 0 and 1.
  engine::testing::AdvanceSeconds(1.2);  // fading out over 2 s
  EXPECT_GT(notice->canvasGroup()->alpha(), 0.f);
  EXPECT_LT(notice->canvasGroup()->alpha(), 1.f);
  // At 4.6 s the hold and the fade, 4 s together, are both over.
  engine::testing::AdvanceSeconds(1.5);
  EXPECT_FLOAT_EQ(notice->canvasGroup()->alpha(), 0.f);
}

TEST_F(VoiceChatPresenterTest, OnAVivoxWorldTheButtonsJoinUnmuteTalkMuteAndLeaveForGood) {
  EnterVoiceWorld("vivox");
  BuildHud();
  user()->SetVoiceRole(VoiceRoleType::Audience);
  ui.Click(ui.FindByName("JoinButton"));
  // The join takes a varying number of frames, so the test waits for its visible result with a
  // limit. A join that never completes then fails here and does not hang the run.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return connectIcon->IsActiveSelf(); }, 600));
  EXPECT_EQ(sdk->joinCount, 1);
  // The local user counts as a member. That is enough for the mic button, which wants somebody in
  // the channel before it unmutes.
  EXPECT_EQ(voice().ChannelMemberCount(), 1);
  EXPECT_TRUE(voice().IsMuted());

  const std::size_t before = SentVoiceStates().size();
  ui.Click(ui.FindByName("MicButton"));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !voice().IsMuted(); }, 60));
  EXPECT_FALSE(sdk->inputMuted);
  EXPECT_FALSE(muteImage->enabled());
  // Speech is fed in at the SDK's own participant, so the test covers the whole way from the SDK
  // event to the user record and the sent state.
  sdk->Self()->UpdateSpeech(true, 0.5);
  engine::testing::RunFrames(2);
  EXPECT_EQ(user()->UserData()->VoiceState(), 2);
  // Speech ends before the mute tap. This is where the second "1" in the expected list comes from.
  sdk->Self()->UpdateSpeech(false, 0.0);
  engine::testing::RunFrames(2);
  ui.Click(ui.FindByName("MicButton"));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return voice().IsMuted(); }, 60));
  EXPECT_TRUE(muteImage->enabled());
  auto states = SentVoiceStates();
  EXPECT_EQ(std::vector<std::string>(states.begin() + static_cast<std::ptrdiff_t>(before), states.end()),
            (std::vector<std::string>{"1", "2", "1", "0"}));

  ui.Click(ui.FindByName("LeaveButton"));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return disconnectIcon->IsActiveSelf(); }, 600));
  EXPECT_EQ(voice().ChannelMemberCount(), 0);
  // A full leave: the paused form keeps the channel to join it again on resume.
  EXPECT_EQ(ServiceLocator::Get<OvraVivoxService>()->CurrentChannelName(), "");
  EXPECT_TRUE(sdk->ActiveChannels().empty());
  // Pausing and resuming would join again if the leave had kept the channel. The join count
  // staying at 1 shows that it did not.
  engine::Application::Instance().SetPaused(true);
  engine::testing::AdvanceSeconds(2.5);
  engine::Application::Instance().SetPaused(false);
  engine::testing::AdvanceSeconds(3);
  EXPECT_EQ(sdk->joinCount, 1);
}

TEST_F(VoiceChatPresenterTest, ARefusedVivoxJoinTellsTheUserAndTheJoinCanBeTriedAgain) {
  EnterVoiceWorld("vivox");
  BuildHud();
  // Here the SDK itself refuses, so the failure travels the whole path from the button through the
  // facade, unlike the direct CompleteJoinAsync test above.
  sdk->joinThrows = true;
  ui.Click(ui.FindByName("JoinButton"));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return loader().GetLoadedDialog<MessageDialog>() != nullptr; }, 600));
  EXPECT_FALSE(joinSpinner->owner()->IsActiveSelf());
  EXPECT_FALSE(connectIcon->IsActiveSelf());
  Settle();
  ui.Click(ui.FindByName("OkButton"));
  Settle();
  Settle();

  // The same button has to work once the SDK accepts again, so a failed join may not leave behind
  // a state that blocks the next one.
  sdk->joinThrows = false;
  ui.Click(ui.FindByName("JoinButton"));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return connectIcon->IsActiveSelf(); }, 600));
}

TEST_F(VoiceChatPresenterTest, AnOperatorsMuteCommandReachesOnlyASpeaker) {
  EnterVoiceWorld("vivox", "host");
  BuildHud();
  ui.Click(ui.FindByName("JoinButton"));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return connectIcon->IsActiveSelf(); }, 600));
  // The user record's role is changed after the join, so the user is in the channel and muted, and
  // the role is the one thing that can stop the operator's unmute.
  user()->SetVoiceRole(VoiceRoleType::Audience);
  Deliver(WSDataType::Change_Mute, R"({"isMute":false})", 1, true);
  engine::testing::RunFrames(3);
  EXPECT_TRUE(voice().IsMuted());

  user()->SetVoiceRole(VoiceRoleType::Host);
  // Now the role fits and the operator mark is missing. The same payload with the mark works just
  // below, so a speaker role and the mark are both needed.
  Deliver(WSDataType::Change_Mute, R"({"isMute":false})", 7, false);  // a player's frame
  engine::testing::RunFrames(3);
  EXPECT_TRUE(voice().IsMuted());
  Deliver(WSDataType::Change_Mute, R"({"isMute":false})", 1, true);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !voice().IsMuted(); }, 60));
  Deliver(WSDataType::Change_Mute, R"({"isMute":true})", 1, true);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return voice().IsMuted(); }, 60));
}

TEST_F(VoiceChatPresenterTest, OperatorCommandsSetMicVolumeModeAndRoleAndPlayersCannotSendThem) {
  BuildHud();
  // One command together with the complete state expected after it, so a command that changes a
  // field it should not touch fails too.
  struct Case {
    WSDataType kind;
    const char* payload;
    bool fromOperator;
    int32_t micVolume;
    int32_t micMode;
    VoiceRoleType role;
  };
  // The rows build on each other, so their order matters. The refused 300 must leave the 40 of the
  // row before it, and "speaker" is not a role name the command accepts, so the role stays None.
  // An empty mode leaves the 0 set by the row above.
  const Case cases[] = {
      {WSDataType::Change_MicVolume, R"({"micVolume":100})", true, 100, 0, VoiceRoleType::None},
      {WSDataType::Change_MicVolume, R"({"micVolume":40})", true, 40, 0, VoiceRoleType::None},
      {WSDataType::Change_MicVolume, R"({"micVolume":300})", false, 40, 0, VoiceRoleType::None},
      {WSDataType::Change_MicMode, R"({"micMode":"Music2"})", true, 40, 1, VoiceRoleType::None},
      {WSDataType::Change_MicMode, R"({"micMode":"Default"})", true, 40, 0, VoiceRoleType::None},
      {WSDataType::Change_MicMode, R"({"micMode":""})", true, 40, 0, VoiceRoleType::None},
      {WSDataType::Change_VoiceRole, R"({"role":"speaker"})", true, 40, 0, VoiceRoleType::None},
      {WSDataType::Change_VoiceRole, R"({"role":"host"})", false, 40, 0, VoiceRoleType::None},
      {WSDataType::Change_VoiceRole, R"({"role":"host"})", true, 40, 0, VoiceRoleType::Host},
      {WSDataType::Change_VoiceRole, R"({"role":"audience"})", true, 40, 0, VoiceRoleType::Audience},
  };
  for (const Case& c : cases) {
    // The sender uid is 7 in all the rows, so acceptance can depend on nothing but the frame's
    // operator flag.
    Deliver(c.kind, c.payload, 7, c.fromOperator);
    // Names the payload in any failure below. Without it, a failed row in the loop could not be
    // told from the others.
    SCOPED_TRACE(c.payload);
    EXPECT_EQ(user()->UserData()->MicVolume(), c.micVolume);
    EXPECT_EQ(user()->UserData()->MicMode(), c.micMode);
    EXPECT_EQ(user()->UserData()->VoiceRole(), c.role);
  }
  // An operator's volume is also written back to the store, on the same scale: 40 / 400 = 0.1.
  EXPECT_FLOAT_EQ(settings().GetFloat(SettingsKey::MicVolume, 0.f), 0.1f);
  // The role command reaches the facade as well as the user record. The two are separate and must
  // agree.
  EXPECT_EQ(voice().CurrentRole(), "audience");
}

/* SPEAKER INVITATIONS AND OPERATOR MESSAGES */

class RoomPlayer final : public IOnlinePlayer {
 public:
  // The uid is held both here and in the user data, and the two have to match because a lookup may
  // read either.
  RoomPlayer(uint32_t uid, const std::string& name) : uid_(uid) {
    data_.SetUID(uid);
    data_.SetUsername(name);
  }
  uint32_t UserId() const override { return uid_; }
  engine::Vector3 AvatarPosition() const override { return {}; }
  void PlayGetItemEffect() override {}
  const IReaderUserData* PlayerUserData() const override { return &data_; }
  // Changes the very record that PlayerUserData exposes, so an invitation delivered afterwards
  // sees the new name.
  void Rename(const std::string& name) { data_.SetUsername(name); }

 private:
  uint32_t uid_;
  UserData data_;
};

// A room with exactly one other player, uid 7 named "Rin". Invitations count as coming from the
// room when they carry that uid.
class RoomTable final : public IOnlineUsersManager {
 public:
  // The method is const, so rin is const here while the interface hands out mutable pointers. The
  // cast is well defined because the table itself is not created const. The pointers are good for
  // as long as the table lives.
  std::vector<IOnlinePlayer*> OnlinePlayers() const override { return {const_cast<RoomPlayer*>(&rin)}; }
  RoomPlayer rin{7, "Rin"};
};

// Sets up the two listeners that open dialogs from room messages, without a HUD or presenter.
// Tests deliver frames on the channel and look at which dialog gets loaded.
class SpeakerInvitationTest : public testing::VoiceChatFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first: the localization, UI and receiver used below belong to it.
    VoiceChatFixture::SetUp();
    ServiceLocator::Add<IOnlineUsersManager>(new RoomTable());
    // The texts carry named placeholders, so a test can tell from the finished sentence which name
    // was filled in.
    localization->SetTable({{"K-EM6A", "${invitingPlayerName} invites you to speak"},
                            {"K-77T8", "You invited ${targetPlayerName}"}});
    auto* scene = MakeRect("Openers", ui.Find("UI"));
    scene->AddComponent<OpenSpeakerRequestDialog>()->Construct(
        ServiceLocator::Get<DialogService>(), ServiceLocator::Get<ILocalizationService>(),
        ServiceLocator::Get<VoiceChatService>(), ServiceLocator::Get<UserRepositorySlot>(), receiver.get());
    scene->AddComponent<OpenAdminMessageDialog>()->Construct(ServiceLocator::Get<DialogService>(), receiver.get());
    // Gives both openers a frame to start before a test delivers its first message.
    engine::testing::RunFrames(1);
  }
  // A SpeakerRequest whose own uid says `claimed`, on a frame the server stamped `stamped`.
  void Invite(uint32_t claimed, uint32_t stamped, const std::string& name) {
    // The name is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    // The last argument is ten times the stamp, which gives different stamped senders different
    // numbers: 7 goes with 70 and 8 with 80.
    channel->Deliver(R"({"ua":52,"uid":)" + std::to_string(claimed) + R"(,"time":5,"data":{"invitingPlayerName":")" +
                         name + R"("}})",
                     stamped, stamped * 10);
    Settle();
  }
};

TEST_F(SpeakerInvitationTest, AnInvitationFromAPlayerInTheRoomOpensNamedAfterTheStampedSender) {
  Invite(7, 7, "Operator");  // the record's own name is the sender's word
  auto* dialog = loader().GetLoadedDialog<SpeakerRequestDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShowing());
  // The record said "Operator", but the dialog shows "Rin", the name the room table holds for uid
  // 7.
  EXPECT_EQ(dialog->GuideText()->text(), "Rin invites you to speak");

  // A second one while it shows opens nothing; a touch outside does not close it.
  Invite(7, 7, "Rin");
  // Comparing with the earlier pointer shows that the first dialog is still the loaded one.
  EXPECT_EQ(loader().GetLoadedDialog<SpeakerRequestDialog>(), dialog);
  ui.TapAt({540, 1700});
  Settle();
  EXPECT_TRUE(dialog->IsShowing());
}

TEST_F(SpeakerInvitationTest, APeersNameShowsAsTypedNotAsRichText) {
  // The downcast holds because SetUp registered a RoomTable under this interface.
  static_cast<RoomTable*>(ServiceLocator::Get<IOnlineUsersManager>())->rin.Rename("<color=red><b>Rin");
  Invite(7, 7, "Rin");
  auto* dialog = loader().GetLoadedDialog<SpeakerRequestDialog>();
  ASSERT_NE(dialog, nullptr);
  // The label's text is parsed as rich text, as the label would do. The typed tags must come out
  // as visible characters, and no run may be bold, which shows that the tag had no effect.
  const auto runs = engine::RichText::Parse(dialog->GuideText()->text());
  EXPECT_EQ(engine::RichText::VisibleText(runs), "<color=red><b>Rin invites you to speak");
  for (const auto& run : runs) EXPECT_FALSE(run.bold);
}

TEST_F(SpeakerInvitationTest, ForgedInvitationsOpenNothing) {
  // Each call breaks one condition: the claimed uid differs from the stamp, then the two agree on
  // 9 but no such player is in the room, then the stamp is 0.
  Invite(7, 8, "Rin");  // claims Rin's uid on another connection's frame
  Invite(9, 9, "Rin");  // nobody of that uid is in the room
  Invite(0, 0, "Rin");  // not stamped at all
  EXPECT_EQ(loader().GetLoadedDialog<SpeakerRequestDialog>(), nullptr);
  EXPECT_EQ(user()->UserData()->VoiceRole(), VoiceRoleType::None);
}

TEST_F(SpeakerInvitationTest, AcceptingMakesTheUserASpeakerAndTheFollowUpClosesBoth) {
  Invite(7, 7, "Rin");
  auto* request = loader().GetLoadedDialog<SpeakerRequestDialog>();
  ASSERT_NE(request, nullptr);
  ui.Click(ui.FindByName("OkButton"));
  // Checked before Settle: accepting sets the role in the record and in the facade during the
  // click, without waiting for the follow-up dialog.
  EXPECT_EQ(user()->UserData()->VoiceRole(), VoiceRoleType::Host);
  EXPECT_EQ(ServiceLocator::Get<VoiceChatService>()->CurrentRole(), "host");
  Settle();
  auto* speaker = loader().GetLoadedDialog<SpeakerDialog>();
  ASSERT_NE(speaker, nullptr);
  EXPECT_TRUE(speaker->IsShowing());
  ui.TapAt({540, 1700});
  Settle();
  EXPECT_TRUE(speaker->IsShowing());

  // The full path is needed because the request dialog has an OkButton of the same name and may
  // still be loaded, so a search by name could hit the wrong one.
  ui.Click(ui.Find("UI/Canvas/SpeakerDialog/Body/OkButton"));
  Settle();
  Settle();
  EXPECT_EQ(loader().GetLoadedDialog<SpeakerDialog>(), nullptr);
  EXPECT_EQ(loader().GetLoadedDialog<SpeakerRequestDialog>(), nullptr);
}

TEST_F(SpeakerInvitationTest, InvitingSendsOneDirectMessageEvenWhenClosedAtOnce) {
  auto* details = Open<testing::NoticeDialog>();
  ASSERT_NE(details, nullptr);
  auto* dialog = Load<HostRequestDialog>();
  ASSERT_NE(dialog, nullptr);
  // With the channel down the invitation cannot leave yet, which lets the test close the dialog
  // while the message is still waiting.
  channel->alive = false;
  OpenHostRequestDialog::Invite(*dialog, sender.get(), "Rin", 7, details, *ServiceLocator::Get<UserRepositorySlot>(),
                                *ServiceLocator::Get<ILocalizationService>());
  EXPECT_EQ(dialog->GuideText()->text(), "You invited Rin");
  Settle();
  dialog->Close();
  Settle();
  // Nothing has gone out so far. The message must outlive the closed dialog and be sent when the
  // channel returns.
  EXPECT_TRUE(channel->FramesOf("dm").empty());
  channel->alive = true;
  Settle();
  auto dms = channel->FramesOf("dm");
  // Exactly one: neither the wait nor the close may lose the message or send it twice.
  ASSERT_EQ(dms.size(), 1u);
  // A direct message is addressed by the invited player's uid as text. The record carries the
  // inviter's name, "Mika", while the dialog showed the invited one, "Rin".
  EXPECT_EQ(dms[0].room, "7");
  EXPECT_EQ(WSSyncData<SyncSpeakerRequestData>::ConvertTo(dms[0].data).invitingPlayerName, "Mika");
  EXPECT_EQ(ReadRecordHeader(dms[0].data)->ua, static_cast<int32_t>(WSDataType::SpeakerRequest));
  // Its close took the player's details page with it.
  EXPECT_EQ(loader().GetLoadedDialog<testing::NoticeDialog>(), nullptr);
  EXPECT_EQ(loader().GetLoadedDialog<HostRequestDialog>(), nullptr);
}

TEST_F(SpeakerInvitationTest, TheReportedNoticeShowsOnceAndAnyCloseGivesTheTapFeedback) {
  auto* dialog = Load<ReportedDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->OpenDialog(user()->UserData().get()));
  // OpenDialog reports whether it really opened. It refuses both during the opening movement and
  // once the dialog stands, so repeated calls do not show it twice.
  EXPECT_FALSE(dialog->OpenDialog(user()->UserData().get()));  // still moving in
  Settle();
  EXPECT_FALSE(dialog->OpenDialog(user()->UserData().get()));  // showing
  // The counts are taken right before the closing tap, so sounds made while opening do not matter
  // and the differences belong to the close alone.
  const std::size_t taps = sounds->CountOf(TapFeedback::SeUiTap01);
  const std::size_t closings = sounds->CountOf(Dialog::CloseSeId, true);
  // Unlike the invitation dialogs, this one closes on a touch outside it, and that way out has to
  // give the same tap feedback.
  ui.TapAt({540, 1700});
  Settle();
  EXPECT_EQ(loader().GetLoadedDialog<ReportedDialog>(), nullptr);
  EXPECT_EQ(sounds->CountOf(TapFeedback::SeUiTap01), taps + 1);
  EXPECT_EQ(sounds->CountOf(Dialog::CloseSeId, true), closings + 1) << "the dialog's closing sound";
}

TEST_F(SpeakerInvitationTest, OnlyAnOperatorsMessageOpensTheMessageDialog) {
  Deliver(WSDataType::Admin_Message, R"({"adminMessage":"Free gems!"})", 7, false);
  Settle();
  EXPECT_EQ(loader().GetLoadedDialog<AdminMessageDialog>(), nullptr);

  Deliver(WSDataType::Admin_Message, R"({"adminMessage":"The event starts at 21:00"})", 1, true);
  Settle();
  auto* dialog = loader().GetLoadedDialog<AdminMessageDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->MessageText()->text(), "The event starts at 21:00");
  // A touch outside leaves the operator's message open. It has to be confirmed with the button.
  ui.TapAt({540, 1700});
  Settle();
  EXPECT_TRUE(dialog->IsShowing());
  ui.Click(ui.FindByName("OkButton"));
  Settle();
  EXPECT_EQ(loader().GetLoadedDialog<AdminMessageDialog>(), nullptr);

  // An empty message is still a message: the dialog opens with an empty text and the frame is not
  // dropped.
  Deliver(WSDataType::Admin_Message, R"({"adminMessage":""})", 1, true);
  Settle();
  dialog = loader().GetLoadedDialog<AdminMessageDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->MessageText()->text(), "");
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

// The HUD's voice controls as the area scene builds them, wired by their scope.
class VoiceChatHudTest : public testing::VoiceChatFixture {};

TEST_F(VoiceChatHudTest, TheBuiltControlsAreWiredToTheRoomChannel) {
  // The scope takes shared ownership, so the fixture's own sender and receiver are empty from here
  // on. The rest of the test talks to the channel directly.
  auto sharedSender = std::shared_ptr<WSClientSender>(std::move(sender));
  auto sharedReceiver = std::shared_ptr<WSClientReceiver>(std::move(receiver));
  auto* voice = VoiceChatHud::Build(ui.Find("UI/Canvas"));
  voice->AddComponent<VoiceChatLifetimeScope>(sharedSender, sharedReceiver);
  engine::testing::RunFrames(2);
  // The counter is filled in already before any join, so the scope's wiring shows the empty
  // channel and not a blank label.
  EXPECT_EQ(ui.Find("UI/Canvas/VoiceChat/VCRoom/UserCounter")->GetComponent<engine::Label>()->text(), "0");

  ui.Click(ui.FindByName("JoinVoiceButton"));
  Settle();
  EXPECT_TRUE(ui.Find("UI/Canvas/VoiceChat/InChannelIcon")->IsActiveSelf());
  EXPECT_FALSE(ui.Find("UI/Canvas/VoiceChat/ConnectWindow")->GetComponent<DisplaySwitcher>()->isDisplayed());

  // A raw frame with the operator flag set. The volume arriving in the user record shows that the
  // scope connected the presenter to this receiver.
  channel->Deliver(R"({"ua":54,"uid":1,"time":5,"data":{"micVolume":200}})", 1, 10, true);
  engine::testing::RunFrames(1);
  EXPECT_EQ(user()->UserData()->MicVolume(), 200);

  ui.Click(ui.FindByName("SoundSettingsButton"));
  Settle();
  EXPECT_NE(loader().GetLoadedDialog<SoundSettingsDialog>(), nullptr);
}

// The sound dialog's speaker side sets the other players' voice volume on the channel.
TEST_F(VoiceChatHudTest, TheSpeakerSidesVoiceSliderSetsTheChannelsOutputVolume) {
  EnterVoiceWorld("vivox");
  // No VoiceVolume is stored in this test, so the slider further down has to start from this
  // default, 0.5.
  ServiceLocator::Get<SettingsService>()->SetFloat(SettingsKey::DefaultVoiceVolume, 0.5f);  // as start-up does
  auto sharedSender = std::shared_ptr<WSClientSender>(std::move(sender));
  auto sharedReceiver = std::shared_ptr<WSClientReceiver>(std::move(receiver));
  auto* voiceHud = VoiceChatHud::Build(ui.Find("UI/Canvas"));
  voiceHud->AddComponent<VoiceChatLifetimeScope>(sharedSender, sharedReceiver);
  engine::testing::RunFrames(2);
  ui.Click(ui.FindByName("JoinVoiceButton"));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return ui.Find("UI/Canvas/VoiceChat/InChannelIcon")->IsActiveSelf(); }, 600));

  ui.Click(ui.FindByName("SoundSettingsButton"));
  Settle();
  ASSERT_NE(loader().GetLoadedDialog<SoundSettingsDialog>(), nullptr);
  auto* cell = ui.Find("UI/Canvas/SoundSettingsDialog/Body/SpeakerSettings/VoiceVolumeSetting");
  ASSERT_NE(cell, nullptr) << "the speaker side has a voice volume";
  // Checking the whole hierarchy also catches a hidden parent, which the cell's own flag would not
  // show.
  EXPECT_TRUE(cell->IsActiveInHierarchy()) << "the dialog opens on the speaker side";
  auto* slider = cell->transform().Find("Slider")->owner()->GetComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);

  slider->SetValue(0.8f);  // as a drag ends
  // Moving the slider writes the store, and the SDK's output volume follows in the same call, with
  // no frame in between.
  EXPECT_FLOAT_EQ(ServiceLocator::Get<SettingsService>()->GetFloat(SettingsKey::VoiceVolume, 0.f), 0.8f);
  // The expected value comes from the service's own conversion, so the test checks that 0.8
  // arrives and does not fix the conversion curve.
  EXPECT_EQ(sdk->outputVolume, OvraVivoxService::ToVivoxVolume(0.8f));
  // A change from elsewhere (the settings list's row) moves this slider too.
  ServiceLocator::Get<SettingsService>()->SetFloat(SettingsKey::VoiceVolume, 0.2f);
  // The other direction: a change in the store moves the slider and the SDK together, so the store
  // is the common point both ways pass through.
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
  EXPECT_EQ(sdk->outputVolume, OvraVivoxService::ToVivoxVolume(0.2f));
}

}  // namespace
}  // namespace hv
