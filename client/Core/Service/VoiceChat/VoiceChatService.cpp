/*
 * Keeps the voice chat state (mute flag, member count, role and local talking) and works out
 * another player's volume from distance. InitAgora, LeaveChannel, ChangeRole and the two On
 * methods change that state. SpatialAudioService has to be initialized with spatial audio enabled
 * before it passes a volume on to VoiceChatService.
 */
#include "Core/Service/VoiceChat/VoiceChatService.h"

#include "Core/Data/User/UserData.h"

#include "engine/Core/Debug.h"

namespace hv {

std::string_view VoiceSdkName(VoiceSDK sdk) {
  switch (sdk) {
    case VoiceSDK::AGORA:
      return "AGORA";
    case VoiceSDK::VIVOX:
      return "VIVOX";
    case VoiceSDK::NONE:
      break;
  }
  // Serves NONE and also a number outside the enum; with no default label, the compiler can warn
  // about an enumerator left out of the switch.
  return "NONE";
}

VoiceChatService::VoiceChatService() = default;
VoiceChatService::~VoiceChatService() { Dispose(); }

// The destructor calls this too, so after an explicit Dispose it runs a second time and both
// members have to accept that.
void VoiceChatService::Dispose() {
  lifetime_.Cancel();
  subscriptions_.Dispose();
}

void VoiceChatService::Init() {}
void VoiceChatService::InitAgora() { CommonInit(); }
void VoiceChatService::InitModel() {}
engine::Task<void> VoiceChatService::JoinChannel(engine::CancellationToken) { co_return; }
engine::Task<void> VoiceChatService::LeaveChannel(bool) {
  memberCount_.SetValue(0);
  isMuted_.SetValue(true);
  co_return;
}
engine::Task<void> VoiceChatService::RequestMicPermission() { co_return; }
bool VoiceChatService::HasMicPermission() const { return false; }
void VoiceChatService::SetMuted(bool) {}
void VoiceChatService::SetInputVolume(float) {}
void VoiceChatService::SetOutputVolume(float) {}
void VoiceChatService::SetOtherUserOutputVolume(float, uint32_t, std::string) {}
engine::Task<void> VoiceChatService::SetOtherPlayerVoiceMute(bool) { co_return; }
void VoiceChatService::ChangeRole(std::string role) {
  if (role_ == role) return;
  // Stored before subscribers are told, so one that calls ChangeRole again with the same role
  // returns at the check above instead of looping.
  role_ = role;
  roleSubject_.OnNext(role);
}
void VoiceChatService::ChangeAudioProfile(std::string) {}
void VoiceChatService::SetInputDevice(std::string) {}
void VoiceChatService::OnChangeMemberCount(int32_t count) { memberCount_.SetValue(count); }
void VoiceChatService::OnTalkingLocalUser(bool isTalking) { onTalkingLocal_.OnNext(isTalking); }
void VoiceChatService::CommonInit() { isMuted_.SetValue(true); }

void SpatialAudioService::Initialize(bool isSpatialAudioEnabled, float audibleDistance) {
  isSpatialAudioEnabled_ = isSpatialAudioEnabled;
  audibleDistance_ = audibleDistance;
  isInitialized_ = true;
}

void SpatialAudioService::Reset() {
  isInitialized_ = false;
  isSpatialAudioEnabled_ = false;
  audibleDistance_ = 0.f;
}

// Falls in a straight line from 1 at no distance to 0 at audibleDistance: 5 out of 20 gives 0.75.
// With both at 0 the division would be 0/0, hence the early return.
float SpatialAudioService::VolumeAt(float distance, float audibleDistance) {
  if (audibleDistance == 0.f && distance == 0.f) return 0.f;
  return 1.f - distance / audibleDistance;
}

void SpatialAudioService::SetOnlinePlayerSpatialVolume(const IReaderUserData& player, float distance) {
  // After Reset both flags are false, so calls do nothing until the next Initialize.
  if (!isInitialized_ || !isSpatialAudioEnabled_) return;
  // A custom distance of -1 means the player has none, and the distance given to Initialize
  // applies.
  const float audible = player.CustomAudibleDistance() != -1 ? static_cast<float>(player.CustomAudibleDistance())
                                                             : audibleDistance_;
  ServiceLocator::Get<VoiceChatService>()->SetOtherUserOutputVolume(VolumeAt(distance, audible), player.UID(),
                                                                    player.AuthID());
}

}  // namespace hv
