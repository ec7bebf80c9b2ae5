#pragma once
// OvraVivoxService: the voice provider of the worlds whose voice record names "vivox",
// over the app's IVoiceSdk. It joins one group channel at a time (signing in to the
// online services and logging in to the SDK afresh each time), mutes and sets volumes,
// publishes the channel's member count (checked every 3 s), the local talking flag and
// talking volume (every frame), and leaves and rejoins by itself after an app pause of
// 2 s or more. Only VoiceChatService calls it.
//
//   // VoiceChatService is handed it (hv::AppService<hv::OvraVivoxService>) as `vivox`
//   auto init = vivox->Init();
//   co_await init;
//   auto join = vivox->JoinChannel("room_1", "", hv::MicMode::Type::Default);
//   co_await join;     // throws when the SDK refuses, the logins all fail or no channel came of it
//
// A leave that is not a pause renews the provider's cancellation source, which ends
// every pending wait and the member-count timer. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/UI/VoiceChat/IOnlineAuthentication.h"
#include "Core/UI/VoiceChat/IVoiceSdk.h"
#include "Core/UI/VoiceChat/MicMode.h"
#include "Core/UI/VoiceChat/VanduSettingsSetupService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"

#include <cstdint>
#include <string>

namespace hv {

class OvraVivoxService : public BehaviourService<OvraVivoxService> {
 public:
  using Dependencies =
      engine::Deps<AppService<IVoiceSdk>, AppService<VanduSettingsSetupService>, AppService<IOnlineAuthentication>>;
  void Construct(IVoiceSdk* sdk, VanduSettingsSetupService* onlineServices, IOnlineAuthentication* auth) {
    sdk_ = sdk;
    onlineServices_ = onlineServices;
    auth_ = auth;
  }

  static constexpr int Hangover = 0;
  static constexpr int NoiseFloor = 576;
  static constexpr int Sensitivity = 20;
  static constexpr double PauseThreshold = 2.0;
  static constexpr int MaxLoginAttempts = 11;
  static constexpr int MemberCountIntervalMs = 3000;

  // The SDK's level of an app volume (0 to 1): -50 below 0, then 70 × v − 50 cut
  // towards zero, at most 20.
  static int ToVivoxVolume(float volume);

  ~OvraVivoxService() override;

  bool IsInitialized() const { return isInitialized_; }
  engine::Task<void> Init();
  engine::Task<void> JoinChannel(std::string channelName, std::string userName, MicMode::Type audioPreset);
  engine::Task<void> LeaveChannel(bool isPaused);
  // Whether it applied: only when initialised, in a channel (or forced) and not
  // rejoining (or forced).
  engine::Task<bool> SetMuted(bool enabled, bool force);
  bool IsMuted() const;
  void SetInputVolume(float volume);
  void SetOutputVolume(float volume);
  void SetUserOutputVolume(float volume, std::string remoteAuthID);
  void SetOtherPlayerVoiceMute(bool isMute);
  void ChangeAudioProfile(MicMode::Type audioPreset);
  void SetInputDevice(std::string deviceName);

  engine::Observable<int32_t> OnChangeMemberCountObservable() const { return onChangeMemberCount_.AsObservable(); }
  engine::Observable<bool> OnTalkingObservable() const { return onTalkingLocal_.AsObservable(); }
  engine::ReadOnlyReactiveProperty<float> TalkingVolumeObservable() const { return talkingVolume_; }

  bool IsLoggedIn() const { return isLoggedIn_; }
  bool IsJoiningChannel() const { return isJoiningChannel_; }
  bool IsReconnecting() const { return reconnecting_; }
  const std::string& CurrentChannelName() const { return currentChannelName_; }
  const std::string& AuthID() const { return authID_; }
  MicMode::Type AudioPreset() const { return audioPreset_; }
  int32_t ChannelMemberCount() const { return channelMemberCount_; }
  // Member-count timers running now (at most one).
  int RunningMemberCountTimers() const { return runningTimers_; }
  VoiceParticipantPtr GetParticipant(const std::string& authId) const;

 protected:
  void OnUpdate() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

 private:
  // True once logged in; false after the last failed attempt.
  engine::Task<bool> Login(std::string displayName, engine::CancellationToken ct);
  engine::Task<void> Logout();
  engine::Task<void> SetAudioProfile(MicMode::Type type, bool isEchoCancelling);
  engine::Task<void> MemberCountTimer(engine::CancellationToken ct);
  engine::Task<void> Reconnect();
  engine::Task<void> ReconnectSteps(bool wasMuted);
  engine::Task<void> RunLogged(engine::Task<void> task, std::string what);
  // Ends a join that a full leave cancelled while it waited on the SDK; the first awaits
  // one of its SDK steps before that check.
  engine::Task<void> AwaitUnlessLeft(engine::Task<void> step, engine::CancellationToken token);
  engine::Task<void> ThrowIfLeft(engine::CancellationToken token);
  void CheckChannelMemberCount();
  void UpdateChannelMemberCount();
  void SetupStatusLogs();
  void NoticeTalkingVolume();
  void OnParticipantAdded(const VoiceParticipantPtr& participant);
  void OnParticipantRemoved(const VoiceParticipantPtr& participant);
  IVoiceSdk& Sdk() const { return *sdk_; }

  IVoiceSdk* sdk_ = nullptr;
  VanduSettingsSetupService* onlineServices_ = nullptr;
  IOnlineAuthentication* auth_ = nullptr;
  bool isInitialized_ = false;
  bool isMuted_ = true;
  std::string authID_;
  std::string userName_;
  std::string currentChannelName_;
  bool isLoggedIn_ = false;
  bool isJoiningChannel_ = false;
  // Joins started and not yet ended: a full leave also ends these.
  int joinsUnderWay_ = 0;
  MicMode::Type audioPreset_ = MicMode::Type::Default;
  bool isEchoCancelling_ = false;
  bool otherPlayerVoiceMute_ = false;
  VoiceParticipantPtr vivoxParticipantSelf_;
  int32_t channelMemberCount_ = 0;
  engine::CancellationTokenSource cts_;
  engine::CancellationTokenSource memberCountTimer_;
  int runningTimers_ = 0;
  engine::Subject<int32_t> onChangeMemberCount_;
  engine::Subject<bool> onTalkingLocal_;
  engine::ReactiveProperty<float> talkingVolume_{0.f};
  double pauseStartTime_ = 0;
  bool isPaused_ = false;
  bool reconnecting_ = false;
  engine::CompositeDisposable sdkEvents_;
  engine::CompositeDisposable selfEvents_;
};

}  // namespace hv
