#pragma once
// VoiceChatService: the app's one door to voice chat. It picks the provider that the
// current world's voice record names (Vivox, Agora or none), routes the voice
// interface's operations to it, and keeps what that interface shows: the local muted
// state, the local voice role, the channel's member count, the local talking events
// and the local talking volume.
//
//   // a class that uses it declares hv::AppService<hv::VoiceChatService> and is handed `voice`
//   voice->Init();                                    // when an area scene starts
//   auto join = voice->JoinChannel(DestroyToken());
//   co_await join;
//   voice->IsMutedProperty().Subscribe([this](bool muted) { Show(muted); }).AddTo(this);
//   voice->SetMuted(false);                           // asks for the microphone first
//
// Errors of a provider's join or leave reach the awaiting caller; SetMuted reports to
// the engine's log only. Main thread only.

#include "AV/VibrationService.h"
#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Players/Online/ISpatialVoiceVolume.h"
#include "Core/UI/VoiceChat/AgoraService.h"
#include "Core/UI/VoiceChat/IVoiceChat.h"
#include "Core/UI/VoiceChat/IVoicePermissions.h"
#include "Core/UI/VoiceChat/MicMode.h"
#include "Core/UI/VoiceChat/OvraVivoxService.h"
#include "Core/UI/VoiceChat/VoiceChatModel.h"
#include "Core/UI/VoiceChat/VoiceSettings.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class IReaderUserData;
class SpatialAudioService;

// The channel settings of the current world as Init takes them.
class VoiceChannelInfo {
 public:
  VoiceChannelInfo(std::string token, std::string channelName, std::string userName, std::string onetimeUserId,
                   bool isSpatial, std::string role)
      : token_(std::move(token)),
        channelName_(std::move(channelName)),
        userName_(std::move(userName)),
        onetimeUserId_(std::move(onetimeUserId)),
        isSpatial_(isSpatial),
        role_(std::move(role)) {}

  const std::string& Token() const { return token_; }
  const std::string& ChannelName() const { return channelName_; }
  const std::string& UserName() const { return userName_; }
  // A decimal number; the Agora provider reads it as an unsigned 32-bit id.
  const std::string& OnetimeUserId() const { return onetimeUserId_; }
  bool IsSpatial() const { return isSpatial_; }
  const std::string& Role() const { return role_; }
  void SetRole(std::string role) { role_ = std::move(role); }

 private:
  std::string token_;
  std::string channelName_;
  std::string userName_;
  std::string onetimeUserId_;
  bool isSpatial_;
  std::string role_;
};

// "NONE", "AGORA", "VIVOX".
std::string_view VoiceSdkName(VoiceSDK sdk);

class VoiceChatService : public Service<VoiceChatService>, public IVoiceChat, public IDisposable {
 public:
  // The providers are made with it; which one speaks is chosen by Init.
  using Dependencies = engine::Deps<AppService<SettingsService>, AppService<SpatialAudioService>,
                                    AppService<AgoraService>, AppService<OvraVivoxService>,
                                    AppService<IVoicePermissions>, AppService<VibrationService>,
                                    AppService<VoiceChatModel>>;
  VoiceChatService(SettingsService* settings, SpatialAudioService* spatial, AgoraService* agora,
                   OvraVivoxService* vivox, IVoicePermissions* permissions, VibrationService* vibration,
                   VoiceChatModel* model);
  ~VoiceChatService() override;
  void Dispose() override;

  /* LIFECYCLE */
  // Reads the current world's voice record: provider, channel and spatial settings.
  // A world without a voice record counts as one with an empty record (no provider).
  void Init();
  // Initialises the Agora provider and relays its streams; leaves the service muted.
  // Called once at start-up.
  void InitAgora() override;
  // Start-up's hook for the voice model: VoiceChatModel::Init, which subscribes the
  // model to this service for the app's life.
  void InitModel() override;

  /* CHANNEL */
  // Waits for Init's channel information (a cancellation of ct then ends quietly),
  // joins with the world's provider and sets the member count to 1. Provider errors
  // and a provider join that reports failure reach the caller as exceptions.
  engine::Task<void> JoinChannel(engine::CancellationToken ct);
  // Leaves the channel (isPaused: a leave the provider rejoins after, keeping the
  // channel name); the member count becomes 0 and the microphone counts as muted.
  engine::Task<void> LeaveChannel(bool isPaused);

  /* MICROPHONE */
  // Asks for the microphone permission (and Bluetooth connect where the platform needs
  // it to use a headset microphone); completes once every request is answered.
  engine::Task<void> RequestMicPermission();
  bool HasMicPermission() const;
  // Mutes (true) or unmutes (false) the local microphone; unmuting asks for the
  // permission first. Starts and returns; errors go to the engine's log.
  void SetMuted(bool enabled);
  void SetInputVolume(float volume);                 // 0 to 1
  void SetOutputVolume(float volume);                // 0 to 1, every voice
  void SetOtherUserOutputVolume(float volume, uint32_t remoteUid, std::string remoteAuthID);
  engine::Task<void> SetOtherPlayerVoiceMute(bool mute);  // completes at once
  void ChangeRole(std::string role);                 // "host", "audience", any text as given
  void ChangeAudioProfile(std::string audioProfile); // "Default", "Music", "Music2", "Music3"
  void SetInputDevice(std::string deviceName);       // empty: nothing but the log line

  /* STATE */
  VoiceSDK SdkType() const { return sdkType_; }
  void SetSdkType(VoiceSDK sdk) { sdkType_ = sdk; }
  // Hears the role once one is set, then every change.
  engine::Observable<std::string> RoleProperty() const { return roleSubject_.AsObservable(); }
  engine::ReadOnlyReactiveProperty<bool> IsMutedProperty() const { return isMuted_; }
  engine::ReadOnlyReactiveProperty<int32_t> ChannelMemberCountProperty() const { return memberCount_; }
  engine::Observable<bool> OnTalkingLocalSubject() const { return onTalkingLocal_.AsObservable(); }
  engine::Observable<float> TalkingVolumeSubject() const { return talkingVolume_.AsObservable(); }
  bool IsMuted() const { return isMuted_.Value(); }
  // Empty until a role is set.
  std::string CurrentRole() const { return role_.value_or(std::string()); }
  int32_t ChannelMemberCount() const { return memberCount_.Value(); }
  // None until the first Init.
  const std::optional<VoiceChannelInfo>& ChannelInfo() const { return voiceChannelInfo_; }
  // How many mute changes have reached their haptics step.
  int HapticsCalls() const { return hapticsCalls_; }

 private:
  engine::Task<void> InitVivox();
  engine::Task<void> SetMutedAsync(bool enabled, engine::CancellationToken ct);
  engine::Task<void> RequestPermission(std::string permission, engine::CancellationToken ct);
  void SubscribeProvider(engine::Observable<int32_t> memberCount, engine::Observable<bool> talking,
                         engine::Observable<float> talkingVolume);
  void OnChangeMemberCount(int32_t count);
  void OnTalkingLocalUser(bool isTalking);
  void CommonInit();
  std::string StoredMicMode() const;
  AgoraService& Agora() const;
  OvraVivoxService& Vivox() const;

  SettingsService* settings_;
  SpatialAudioService* spatial_;
  // Behaviour services: a destroyed one reads as gone, as the locator's would.
  engine::Ref<AgoraService> agora_;
  engine::Ref<OvraVivoxService> vivox_;
  IVoicePermissions* permissions_;
  VibrationService* vibration_;
  VoiceChatModel* model_;
  VoiceSDK sdkType_ = VoiceSDK::NONE;
  std::optional<std::string> role_;
  engine::ReplaySubject<std::string> roleSubject_{1};
  engine::ReactiveProperty<bool> isMuted_{false};
  engine::ReactiveProperty<int32_t> memberCount_{0};
  engine::Subject<bool> onTalkingLocal_;
  engine::Subject<float> talkingVolume_;
  std::optional<VoiceChannelInfo> voiceChannelInfo_;
  bool agoraInitialized_ = false;
  bool vivoxSubscribed_ = false;
  engine::CompositeDisposable subscriptions_;
  engine::CancellationTokenSource lifetime_;
  int hapticsCalls_ = 0;
};

// The spatial settings of the current world and the remote voices' volume by distance.
class SpatialAudioService : public Service<SpatialAudioService>, public ISpatialVoiceVolume {
 public:
  void Initialize(bool isSpatialAudioEnabled, float audibleDistance);
  // Spatial voice off, audible distance 0.
  void Reset();
  // 1 - distance / audible distance (the player's CustomAudibleDistance unless -1, else
  // the world's), unclamped; 0 when both are 0. Nothing while spatial voice is off.
  void SetOnlinePlayerSpatialVolume(const IReaderUserData& onlinePlayerData, float distance) override;
  static float VolumeAt(float distance, float audibleDistance);
  // (It finds the voice service when it sets a volume: the voice service is made with
  // this one, so it cannot be handed in.)

  bool IsInitialized() const { return isInitialized_; }
  bool IsSpatialAudioEnabled() const { return isSpatialAudioEnabled_; }
  float AudibleDistance() const { return audibleDistance_; }

 private:
  bool isInitialized_ = false;
  bool isSpatialAudioEnabled_ = false;
  float audibleDistance_ = 0.f;
};

}  // namespace hv
