/*
 * Runs the voice controls of a scene: it ties button taps, room records and saved settings to the
 * voice facade, and passes the resulting state back to the views, the user repository and the
 * room. StartStep makes the connections in order, the facade first, then the model, the views, the
 * room records and the settings. Mic mode and mic volume sent by an operator are written to the
 * settings, whose change event applies them, so local and remote changes share
 * ChangeVoiceSettings. The derived presenter adds the mic button's flow and the mute and role
 * records.
 */
#include "Core/UI/VoiceChat/VoiceChatPresenter.h"

#include "Base/Settings/SettingsService.h"
#include "Core/UI/VoiceChat/MicMode.h"
#include "Core/UI/VoiceChat/VoiceRecords.h"
#include "Core/UI/VoiceChat/VoiceChatModel.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "Core/UI/VoiceChat/VoiceChatDialogs.h"
#include "GameFramework/GFDialogService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

#include <optional>
#include <string>

namespace hv {

namespace {

// The role texts of the facade and the role records. (Constants/VoiceRole.h repeats
// UserData's enumeration, so the two headers do not go together.)
constexpr const char* kHost = "host";
constexpr const char* kAudience = "audience";

// The match is exact. Other text becomes None, which the role command treats as no change.
VoiceRoleType RoleOf(const std::string& text) {
  if (text == kHost) return VoiceRoleType::Host;
  if (text == kAudience) return VoiceRoleType::Audience;
  return VoiceRoleType::None;
}

// The voice commands speak for the room's operators; a player's frame never carries one.
bool FromOperator(const WSSyncDataWithRawData& record) {
  if (record.fromOperator) return true;
  engine::Debug::LogWarning("voice: ignored a {} record of uid {} that no operator sent", MemberName(record.ua),
                            record.uid);
  return false;
}

}  // namespace

/* VoiceChatPresenterBase */

std::shared_ptr<const IReaderUserData> VoiceChatPresenterBase::userData() const {
  auto repository = Users();
  return repository ? repository->UserData() : nullptr;
}

void VoiceChatPresenterBase::OnStart() { StartStep(); }

// The facade must be initialized before the model subscribes to it and before the saved settings
// are applied at the end. A derived class runs this step before its own.
void VoiceChatPresenterBase::StartStep() {
  auto& voice = Voice();
  voice.Init();
  // The model follows the facade for the app's life; the first voice scene starts it
  // when start-up has not.
  model_->Init(voice);
  // The web-only text belongs to a browser build of the client; the desktop and phone
  // builds never show it.
  if (auto* view = voiceChannelConnectionView_.Get()) {
    view->SetActiveWebOnlyText(false);
    view->SetRecommendWindowActive(false);
  }
  if (auto* view = switchMicStateView_.Get()) {
    view->OnClickedSwitchMicStateButtonObservable()
        .Subscribe([this](const engine::Unit&) { OnClickedSwitchMicStateButton(); })
        .AddTo(this);
  }
  auto user = userData();
  if (user) user->OnUpdateVoiceState().Subscribe([this](int32_t state) { OnSwitchMicState(state); }).AddTo(this);
  // The subscription above covers later changes; this direct call puts the button and the room at
  // muted from the start, whatever state the user had before.
  OnSwitchMicState(0);
  if (auto repository = Users()) repository->SetVoiceState(0);

  if (auto* receiver = wsClientReceiver_) {
    receiver->Subscribe(WSDataType::Change_Mute, [this](const WSSyncDataWithRawData& r) {
      if (FromOperator(r)) OnReceiveChangeMuteCommand(r);
    }).AddTo(this);
    receiver->Subscribe(WSDataType::Change_VoiceRole, [this](const WSSyncDataWithRawData& r) {
      if (FromOperator(r)) OnReceiveChangeVoiceRoleCommand(r);
    }).AddTo(this);
    receiver->Subscribe(WSDataType::Change_MicMode, [this](const WSSyncDataWithRawData& r) {
      if (FromOperator(r)) OnReceiveChangeMicModeCommand(r);
    }).AddTo(this);
    receiver->Subscribe(WSDataType::Change_MicVolume, [this](const WSSyncDataWithRawData& r) {
      if (FromOperator(r)) OnReceiveChangeMicVolumeCommand(r);
    }).AddTo(this);
    receiver->Subscribe(WSDataType::Test_Sound, [this](const WSSyncDataWithRawData&) { OnReceivePlayTestSound(); })
        .AddTo(this);
  }
  Settings()
      .OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        // An event names one key, so at most one of these four is applied; changes to other
        // settings pass by.
        for (SettingsKey key :
             {SettingsKey::VoiceMute, SettingsKey::VoiceVolume, SettingsKey::MicVolume, SettingsKey::MicMode}) {
          if (e.Key.Is(key)) ChangeVoiceSettings(key);
        }
      })
      .AddTo(this);
  SetupJoinButtonEvent();
  // The subscription above handles later changes, so the values already stored are applied once
  // here.
  SetSavedValue();
  voice.SetInputDevice(Settings().GetString(SettingsKey::MicDevice, ""));
}

void VoiceChatPresenterBase::OnSwitchMicState(int32_t voiceState) {
  // States 1 and 2 both show the open mic, while the room receives the number itself as text, so
  // talking (2) stays distinct from silent (1) there.
  if (auto* view = switchMicStateView_.Get()) view->SetMuteState(voiceState == 0);
  if (wsClientSender_) wsClientSender_->Send(WSDataType::VoiceState, std::to_string(voiceState), false);
}

void VoiceChatPresenterBase::SetupJoinButtonEvent() {
  auto* view = voiceChannelConnectionView_.Get();
  if (!view) return;
  view->OnClickedConnectButtonObservable().Subscribe([this](const engine::Unit&) { JoinAsync().Forget(); }).AddTo(this);
  view->OnClickedDisconnectButtonObservable()
      .Subscribe([this](const engine::Unit&) { LeaveAsync().Forget(); })
      .AddTo(this);
}

engine::Task<void> VoiceChatPresenterBase::JoinAsync() {
  // The destroy token ties the join to this object's life, so a scene that closes during a join
  // can cancel it.
  auto complete = CompleteJoinAsync(Voice().JoinChannel(DestroyToken()));
  co_await complete;
}

engine::Task<void> VoiceChatPresenterBase::CompleteJoinAsync(engine::Task<void> join) {
  std::string failure;
  try {
    co_await join;
  } catch (const engine::OperationCanceledException&) {
    // A cancelled join is not reported to the user: it passes on before the general handler below,
    // with no failure dialog and no call to the view.
    throw;
  } catch (const std::exception& e) {
    failure = e.what();
    // An empty string means success below, so an exception without text needs a placeholder to
    // take the failure path.
    if (failure.empty()) failure = "unknown error";
  }
  if (!failure.empty()) {
    // The user tapped join and waits on the spinner: take it away and say so, so that
    // the join can be tried again.
    engine::Debug::LogError("voice: joining the channel failed: {}", failure);
    if (auto* view = voiceChannelConnectionView_.Get()) view->OnConnectFailed();
    messages_->ShowMessageDialogAsync(JoinFailedTitle, JoinFailedMessage).Forget();
    co_return;
  }
  if (auto* view = voiceChannelConnectionView_.Get()) view->OnConnectSuccess();
  // The channel exists now: the mic volume reaches it only from here on.
  ChangeVoiceSettings(SettingsKey::MicVolume);
}

engine::Task<void> VoiceChatPresenterBase::LeaveAsync() {
  auto& voice = Voice();
  // Muting comes first, so the mic does not stay open while the leave is awaited, nor after one
  // that fails.
  voice.SetMuted(true);
  // A full leave: the paused form is the provider's own, after which it joins again.
  auto leave = voice.LeaveChannel(false);
  try {
    co_await leave;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception&) {
    // The view hears of the failure before the exception goes on to the caller; unlike a failed
    // join, no message dialog opens here.
    if (auto* view = voiceChannelConnectionView_.Get()) view->OnDisconnectFailed();
    throw;
  }
  if (auto* view = voiceChannelConnectionView_.Get()) view->OnDisconnectSuccess();
}

// More than a query: it judges by the member count and also drives the notice. A count of 0 shows
// the notice and returns false; 1 or more dismisses it with a zero-length fade and returns true.
bool VoiceChatPresenterBase::IsConnected() {
  if (Voice().ChannelMemberCount() < 1) {
    ShowNotice();
    return false;
  }
  if (auto* notice = connectChannelNotice_.Get()) notice->PlayFadeOut(0.f);
  return true;
}

engine::Task<void> VoiceChatPresenterBase::ShowNoticeAsync() {
  auto* notice = connectChannelNotice_.Get();
  if (!notice || !notice->owner()->IsActiveInHierarchy()) co_return;
  auto fadeIn = notice->PlayFadeInAsync(0.f);
  co_await fadeIn;
  auto hold = engine::Delay(NoticeHoldMilliseconds, engine::DelayType::Scaled, DestroyToken());
  co_await hold;
  // The reference is read again because the notice may have been destroyed during the fade or the
  // hold.
  if (auto* still = connectChannelNotice_.Get()) still->PlayFadeOut(NoticeFadeOutSeconds);
}

void VoiceChatPresenterBase::SetSavedValue() {
  // The keys in their declaration order.
  for (SettingsKey key : {SettingsKey::VoiceMute, SettingsKey::VoiceVolume, SettingsKey::MicVolume, SettingsKey::MicMode}) {
    ChangeVoiceSettings(key);
  }
}

// Saved values at the start and later changes both come through here, so each case reads the
// current setting instead of taking a value from the caller.
void VoiceChatPresenterBase::ChangeVoiceSettings(SettingsKey key) {
  auto& voice = Voice();
  auto& settings = Settings();
  auto repository = Users();
  switch (key) {
    case SettingsKey::VoiceMute:
      voice.SetOtherPlayerVoiceMute(settings.GetBool(SettingsKey::VoiceMute, false)).Forget();
      break;
    case SettingsKey::VoiceVolume: {
      // The volume falls back in two steps: the user's own value, then the stored default, then 1.
      // With no own value and a default of 0.6, the output is 0.6.
      const float fallback = settings.GetFloat(SettingsKey::DefaultVoiceVolume, 1.f);
      voice.SetOutputVolume(settings.GetFloat(SettingsKey::VoiceVolume, fallback));
      break;
    }
    case SettingsKey::MicVolume: {
      const float volume = settings.GetFloat(SettingsKey::MicVolume, DefaultMicVolume);
      voice.SetInputVolume(volume);
      // The repository holds the volume as an integer on a scale of 400 per 1.0, and the cast
      // drops the fraction: 0.25 gives 100, 0.3333 gives 133. The operator's volume record uses
      // the same scale.
      if (repository) repository->SetMicVolume(static_cast<int32_t>(volume * 400.0));
      break;
    }
    case SettingsKey::MicMode: {
      const std::string mode = settings.GetString(SettingsKey::MicMode, MicMode::ToString(MicMode::Type::Default));
      voice.ChangeAudioProfile(mode);
      // The facade gets the mode's text, while the repository gets just a flag: 0 for the default
      // or an empty mode, 1 for another one.
      if (repository) repository->SetMicMode(!mode.empty() && mode != MicMode::ToString(MicMode::Type::Default) ? 1 : 0);
      break;
    }
    default:
      break;
  }
}

// False just when the mic is muted and the user is not a host. A listener whose mic is open still
// passes, and so can mute it; a missing user counts as not a host.
bool VoiceChatPresenterBase::CanTalk() {
  auto user = userData();
  const bool host = user && user->VoiceRole() == VoiceRoleType::Host;
  return !Voice().IsMuted() || !host;
}

engine::Task<void> VoiceChatPresenterBase::OpenVoiceChatDialog() {
  auto loading = dialogs_->LoadDialogAsync<VoiceChatDialog>(nullptr, {});
  VoiceChatDialog* dialog = co_await loading;
  if (!dialog) co_return;
  auto* localization = localization_;
  std::optional<std::string> eventText;
  // The choice reads the facade's role text, while CanTalk reads the role in the user data. A host
  // gets no event text, which leaves the label to the template or the fallback.
  if (Voice().CurrentRole() != kHost) eventText = localization->GetLocalizedValue(VoiceChatDialog::MicEventKey);
  dialog->ShowNotice(std::move(eventText), localization->GetLocalizedValue(VoiceChatDialog::FallbackKey));
}

void VoiceChatPresenterBase::OnReceiveChangeMicModeCommand(const WSSyncDataWithRawData& record) {
  auto command = WSSyncData<SyncChangeMicModeCommandData>::ConvertTo(record.GetRawData());
  // The change event applies it (ChangeVoiceSettings) and refreshes the settings views.
  Settings().SetString(SettingsKey::MicMode, command.micMode);
}

void VoiceChatPresenterBase::OnReceiveChangeMicVolumeCommand(const WSSyncDataWithRawData& record) {
  auto command = WSSyncData<SyncChangeMicVolumeData>::ConvertTo(record.GetRawData());
  // Dividing by 400.0 keeps the fraction: a record of 100 stores 0.25, which ChangeVoiceSettings
  // turns back into 100 for the repository.
  Settings().SetFloat(SettingsKey::MicVolume, static_cast<float>(command.micVolume / 400.0));
}

/* VoiceChatPresenter */

void VoiceChatPresenter::StartStep() {
  // The base step initializes the facade, so it must run before the mute state is read and the
  // role is followed.
  VoiceChatPresenterBase::StartStep();
  auto& voice = Voice();
  // Read once: only a mic that was open when the scene began is closed by a later loss
  // of the speaker role.
  mutedAtStart_ = voice.IsMuted();
  voice.RoleProperty()
      .Subscribe([this](const std::string& role) {
        // This only closes the mic. Gaining the host role does not open it; that takes a tap or an
        // operator's mute record.
        if (role != kHost && !mutedAtStart_) Voice().SetMuted(true);
      })
      .AddTo(this);
}

// A tap passes three gates in order: the role, the device permission, then a channel with members.
// The first that fails shows its own dialog or notice and leaves the mute state as it was.
engine::Task<void> VoiceChatPresenter::MicButtonAsync() {
  if (!CanTalk()) {
    auto open = OpenVoiceChatDialog();
    co_await open;
    co_return;
  }
  auto& voice = Voice();
  if (!voice.HasMicPermission()) {
    auto request = voice.RequestMicPermission();
    co_await request;
    // The permission is asked for again because the request's outcome is not used directly. If
    // granted, the same tap goes on to the toggle; if refused, the dialog leads to the device
    // settings.
    if (!Voice().HasMicPermission()) {
      auto loading = dialogs_->LoadDialogAsync<MicPermissionDialog>(nullptr, DestroyToken());
      MicPermissionDialog* dialog = co_await loading;
      if (dialog) dialog->Show();
      co_return;
    }
  }
  if (IsConnected()) Voice().SetMuted(!Voice().IsMuted());
}

void VoiceChatPresenter::OnReceiveChangeMuteCommand(const WSSyncDataWithRawData& record) {
  auto command = WSSyncData<SyncChangeMuteCommandData>::ConvertTo(record.GetRawData());
  auto user = userData();
  // An operator's mute record applies to hosts alone, and one that matches the current state
  // changes nothing.
  if (!user || user->VoiceRole() != VoiceRoleType::Host) return;
  if (command.isMute != Voice().IsMuted()) Voice().SetMuted(command.isMute);
}

void VoiceChatPresenter::OnReceiveChangeVoiceRoleCommand(const WSSyncDataWithRawData& record) {
  auto command = WSSyncData<SyncChangeVoiceRoleCommandData>::ConvertTo(record.GetRawData());
  auto user = userData();
  auto repository = Users();
  if (!user || !repository) return;
  const VoiceRoleType local = user->VoiceRole();
  const VoiceRoleType wanted = RoleOf(command.role);
  // An unknown role text stops here, as does a repeat such as "host" for a user who is already
  // host.
  if (wanted == VoiceRoleType::None || wanted == local) return;
  // The user data changes before the facade, so code that reacts to the facade's new role already
  // finds the matching role here.
  repository->SetVoiceRole(wanted);
  Voice().ChangeRole(command.role);
}

}  // namespace hv
