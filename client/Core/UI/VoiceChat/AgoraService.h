#pragma once
// AgoraService: the voice provider of the worlds whose voice record names "agora". No
// voice service is connected behind it: it keeps the channel settings of the last
// join, the muted state, the microphone volume and mode and the silence-others flag,
// and its engine operations do nothing. A join therefore fails at once with
// VoiceSdkException (no connected engine could ever confirm it); were an engine
// connected, its confirmations would set IsJoining and the join would wait for them.
//
//   // VoiceChatService is handed it (hv::AppService<hv::AgoraService>) as `agora`
//   agora->Init(appId);     // once; the id is configuration, never logged
//
// Main thread only.

#include "AV/VibrationService.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"

#include <cstdint>
#include <string>

namespace hv {

class AgoraService : public BehaviourService<AgoraService> {
 public:
  using Dependencies = engine::Deps<AppService<VibrationService>>;
  void Construct(VibrationService* vibration) { vibration_ = vibration; }

  bool IsInitialized() const { return isInitialized_; }
  // The first call keeps the id; later ones do nothing.
  void Init(std::string appId);
  // Completes at once when not initialised or the channel name is empty. Otherwise it
  // records the settings and, with no engine connected, throws VoiceSdkException.
  engine::Task<void> JoinChannel(std::string token, std::string channelName, uint32_t uid, std::string userName,
                                 std::string role, std::string audioPreset, bool isSpatial,
                                 engine::CancellationToken cancellationToken);
  engine::Task<void> LeaveChannel(bool isPaused);
  void SetMuted(bool enabled);
  bool IsMuted() const { return !isInitialized_ || isMuted_; }
  void SetInputVolume(float volume);
  void SetOtherPlayerVoiceMute(bool isMute);
  void ChangeAudioProfile(std::string audioPreset);
  void SetOutputVolume(float) {}
  void SetUserOutputVolume(float, uint32_t) {}
  void ChangeRole(std::string) {}
  void SetInputDevice(std::string) {}

  bool IsJoining() const { return isJoining_; }
  // For a connected engine's join and leave confirmations.
  void SetIsJoining(bool joining) { isJoining_ = joining; }
  bool IsConnected() const { return false; }

  engine::Observable<int32_t> OnChangeMemberCountObservable() const { return onChangeMemberCount_.AsObservable(); }
  engine::Observable<bool> OnTalkingObservable() const { return onTalking_.AsObservable(); }
  engine::ReadOnlyReactiveProperty<float> TalkingVolumeObservable() const { return talkingVolume_; }

  const std::string& CurrentChannelName() const { return currentChannelName_; }
  uint32_t UserId() const { return userId_; }
  const std::string& Role() const { return role_; }
  const std::string& AudioProfile() const { return audioProfile_; }
  bool IsSpatial() const { return isSpatial_; }
  float MicVolume() const { return micVolume_; }
  bool OtherPlayerVoiceMute() const { return otherPlayerVoiceMute_; }

 protected:
  void OnPause(bool paused) override;
  void OnQuit() override { isInitialized_ = false; }

 private:
  engine::Task<void> ReEstablishStatus(engine::CancellationToken ct);

  VibrationService* vibration_ = nullptr;
  engine::Task<void> PauseLeave();

  bool isInitialized_ = false;
  std::string appId_;
  std::string token_;
  std::string currentChannelName_;
  uint32_t userId_ = 0;
  std::string userName_;
  std::string role_;
  std::string audioProfile_;
  bool isSpatial_ = false;
  bool isMuted_ = true;
  float micVolume_ = 0.f;
  bool otherPlayerVoiceMute_ = false;
  bool isJoining_ = false;
  bool isPaused_ = false;
  engine::CancellationToken cancellationToken_;
  engine::Subject<int32_t> onChangeMemberCount_;
  engine::Subject<bool> onTalking_;
  engine::ReactiveProperty<float> talkingVolume_{0.f};
};

}  // namespace hv
