/*
 * Holds the settings and state of one voice channel; its public operations do nothing until Init
 * has run. JoinChannel stores its arguments before it looks at the connection, so even a failed
 * join leaves the values that OnPause passes back to it on resume. Joining, leaving, muting and
 * pausing all depend on isJoining_, which is changed through SetIsJoining and by PauseLeave.
 */
#include "Core/UI/VoiceChat/AgoraService.h"

#include "AV/VibrationService.h"
#include "Core/UI/VoiceChat/IVoiceSdk.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

namespace hv {

void AgoraService::Init(std::string appId) {
  if (isInitialized_) return;
  appId_ = std::move(appId);
  isInitialized_ = true;
}

engine::Task<void> AgoraService::JoinChannel(std::string token, std::string channelName, uint32_t uid,
                                             std::string userName, std::string role, std::string audioPreset,
                                             bool isSpatial, engine::CancellationToken cancellationToken) {
  if (!isInitialized_ || channelName.empty()) co_return;
  token_ = std::move(token);
  currentChannelName_ = std::move(channelName);
  userId_ = uid;
  userName_ = std::move(userName);
  role_ = std::move(role);
  audioProfile_ = std::move(audioPreset);
  isSpatial_ = isSpatial;
  cancellationToken_ = cancellationToken;
  if (!IsConnected()) {
    // Nothing could ever confirm this join: fail now instead of waiting for ever.
    throw VoiceSdkException("Agora: cannot join channel " + currentChannelName_ +
                            ": no voice service is connected to this provider");
  }
  auto joined = engine::WaitUntil([this] { return isJoining_; }, cancellationToken);
  co_await joined;
}

engine::Task<void> AgoraService::LeaveChannel(bool isPaused) {
  if (!isInitialized_) co_return;
  // The flag is not cleared here: the wait ends once SetIsJoining(false) is called, or when the
  // token of the last join is cancelled.
  auto left = engine::WaitUntil([this] { return !isJoining_; }, cancellationToken_);
  co_await left;
  // A pause keeps the user's mute choice for the resume; a real leave goes back to muted, so the
  // next channel starts with the microphone closed.
  if (!isPaused) isMuted_ = true;
}

void AgoraService::SetMuted(bool enabled) {
  if (!isInitialized_ || !isJoining_) return;
  isMuted_ = enabled;
  if (!enabled) {
    auto check = ReEstablishStatus(cancellationToken_);
    check.Forget();
  }
  vibration_->SetAllowHapticsAndSystemSoundsDuringRecording(true);
}

engine::Task<void> AgoraService::ReEstablishStatus(engine::CancellationToken ct) {
  // A connected engine would wait here for a microphone to be listed; with none there
  // is no device list to wait for.
  auto frame = engine::NextFrame(ct);
  co_await frame;
}

void AgoraService::SetInputVolume(float volume) {
  if (isInitialized_) micVolume_ = volume;
}

void AgoraService::SetOtherPlayerVoiceMute(bool isMute) {
  if (isInitialized_) otherPlayerVoiceMute_ = isMute;
}

void AgoraService::ChangeAudioProfile(std::string audioPreset) {
  if (isInitialized_) audioProfile_ = std::move(audioPreset);
}

void AgoraService::OnPause(bool paused) {
  // A resume counts only after a pause seen here, so a stray OnPause(false) cannot start a second
  // join.
  if (!isInitialized_ || !isJoining_ || (!paused && !isPaused_)) return;
  if (paused) {
    isPaused_ = true;
    auto leave = PauseLeave();
    leave.Forget();
    return;
  }
  isPaused_ = false;
  // JoinChannel takes its strings by value, so these members are copied before it moves the
  // parameters back into them.
  auto join = JoinChannel(token_, currentChannelName_, userId_, userName_, role_, audioProfile_, isSpatial_,
                          cancellationToken_);
  join.Forget();
}

engine::Task<void> AgoraService::PauseLeave() {
  auto leave = LeaveChannel(true);
  co_await leave;
  isJoining_ = true;  // so that the resume rejoins
}

}  // namespace hv
