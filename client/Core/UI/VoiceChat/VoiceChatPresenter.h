#pragma once
// VoiceChatPresenter: everything between the voice facade and the in-world voice
// controls. It applies the stored voice settings (at start and on every change),
// publishes the local voice state to the room as VoiceState records, answers the mic
// button (unmute needs a speaker role or an audience seat, the microphone permission
// and somebody in the channel), joins and leaves the channel from its buttons, and
// applies the operators' voice commands (mute, role, mic mode, mic volume).
//
//   root->AddComponent<hv::VoiceChatPresenter>();
//   // VoiceChatLifetimeScope calls Construct(voice, settings, …, sender, receiver, micButton, connection, notice)
//
// The voice commands act only on frames the server marked as an operator's. A failed
// join takes the spinner away and tells the user. Main thread only.

#include "Base/AppService.h"
#include "Base/Settings/SettingsKey.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Records/User/UserData.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/UI/VoiceChat/SwitchMicStateView.h"
#include "Core/UI/VoiceChat/VoiceChannelConnectionView.h"
#include "Core/UI/VoiceChat/VoiceChannelNotice.h"
#include "Core/UI/VoiceChat/VoiceChatModel.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "GameFramework/GFDialogService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <memory>

namespace hv {

class VoiceChatPresenterBase : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr float DefaultMicVolume = 0.25f;
  static constexpr int NoticeHoldMilliseconds = 2000;
  static constexpr float NoticeFadeOutSeconds = 2.f;
  // Shown when a join fails.
  static constexpr const char* JoinFailedTitle = "Voice chat";
  static constexpr const char* JoinFailedMessage = "Could not join the voice chat. Please try again.";

  HV_INJECT(AppService<VoiceChatService>, AppService<SettingsService>, AppService<VoiceChatModel>,
            AppService<DialogService>, AppService<GFDialogService>, AppService<ILocalizationService>,
            AppService<UserRepositorySlot>, WSClientSender, WSClientReceiver, SwitchMicStateView,
            VoiceChannelConnectionView, VoiceChannelNotice)
  void Construct(VoiceChatService* voice, SettingsService* settings, VoiceChatModel* model, DialogService* dialogs,
                 GFDialogService* messages, ILocalizationService* localization, UserRepositorySlot* users,
                 WSClientSender* wsClientSender, WSClientReceiver* wsClientReceiver,
                 SwitchMicStateView* switchMicStateView, VoiceChannelConnectionView* connectionView,
                 VoiceChannelNotice* connectChannelNotice) {
    voice_ = voice;
    settings_ = settings;
    model_ = model;
    dialogs_ = dialogs;
    messages_ = messages;
    localization_ = localization;
    users_ = users;
    wsClientSender_ = wsClientSender;
    wsClientReceiver_ = wsClientReceiver;
    switchMicStateView_ = switchMicStateView;
    voiceChannelConnectionView_ = connectionView;
    connectChannelNotice_ = connectChannelNotice;
  }

  void OnSwitchMicState(int32_t voiceState);
  void SetupJoinButtonEvent();
  bool IsConnected();
  void ShowNotice() { ShowNoticeAsync().Forget(); }

  void SetSavedValue();
  void ChangeVoiceSettings(SettingsKey key);
  bool CanTalk();
  engine::Task<void> OpenVoiceChatDialog();
  void OnReceiveChangeMicModeCommand(const WSSyncDataWithRawData& record);
  void OnReceiveChangeMicVolumeCommand(const WSSyncDataWithRawData& record);
  std::shared_ptr<const IReaderUserData> userData() const;

  // The join button's flow: the facade's join, then CompleteJoinAsync.
  engine::Task<void> JoinAsync();
  // Shows the outcome of a started join: joined, or the spinner gone and the user told.
  engine::Task<void> CompleteJoinAsync(engine::Task<void> join);
  engine::Task<void> LeaveAsync();

 protected:
  void OnStart() override;
  virtual void StartStep();
  virtual void OnClickedSwitchMicStateButton() {}
  virtual void OnReceiveChangeMuteCommand(const WSSyncDataWithRawData& /*record*/) {}
  virtual void OnReceiveChangeVoiceRoleCommand(const WSSyncDataWithRawData& /*record*/) {}
  virtual void OnReceivePlayTestSound() {}

  engine::Ref<SwitchMicStateView> switchMicStateView_;
  engine::Ref<VoiceChannelConnectionView> voiceChannelConnectionView_;
  engine::Ref<VoiceChannelNotice> connectChannelNotice_;
  WSClientSender* wsClientSender_ = nullptr;
  WSClientReceiver* wsClientReceiver_ = nullptr;
  VoiceChatService* voice_ = nullptr;
  SettingsService* settings_ = nullptr;
  VoiceChatModel* model_ = nullptr;
  DialogService* dialogs_ = nullptr;
  GFDialogService* messages_ = nullptr;
  ILocalizationService* localization_ = nullptr;
  UserRepositorySlot* users_ = nullptr;

  VoiceChatService& Voice() const { return *voice_; }
  SettingsService& Settings() const { return *settings_; }
  // The current user; a later UserRepository::Init replaces it.
  std::shared_ptr<UserRepository> Users() const { return users_->current; }

 private:
  engine::Task<void> ShowNoticeAsync();
};

class VoiceChatPresenter : public VoiceChatPresenterBase {
 public:
  engine::Task<void> MicButtonAsync();

 protected:
  void StartStep() override;
  void OnClickedSwitchMicStateButton() override { MicButtonAsync().Forget(); }
  void OnReceiveChangeMuteCommand(const WSSyncDataWithRawData& record) override;
  void OnReceiveChangeVoiceRoleCommand(const WSSyncDataWithRawData& record) override;

 private:
  bool mutedAtStart_ = true;
};

}  // namespace hv
