#pragma once
// IVoiceSdk: the voice-chat service SDK as the voice provider uses it: initialise, log
// in and out, join group channels, the participants of the active channels, device
// mutes, volumes and voice-activity settings. Two implementations: VoiceSdkFake (tests,
// scriptable) and DevVoiceSdk (membership, mute states and speaking levels through the
// development server; no audio is carried).
//
//   sdk.participantAdded.AddListener([](const VoiceParticipantPtr& p) { ... }).AddTo(bag);
//   auto login = sdk.Login({.playerId = id, .displayName = ""});
//   co_await login;                          // throws VoiceSdkException when refused
//
// An app-wide service: the core bindings bind DevVoiceSdk, tests add a fake. Events are
// raised on the main thread. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"
#include "engine/Core/Exception.h"
#include "engine/Reactive/Callbacks.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hv {

class VoiceSdkException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sound of one remote participant where the SDK hands it to the engine.
class IVoiceAudioTap {
 public:
  virtual ~IVoiceAudioTap() = default;
  virtual void SetVolume(float volume) = 0;
};

// One member of a channel. The SDK keeps it up to date (Update…); the app reads it and
// sets its local volume and local mute, which affect this client only.
class VoiceParticipant {
 public:
  VoiceParticipant(std::string playerId, bool isSelf) : playerId_(std::move(playerId)), isSelf_(isSelf) {}

  const std::string& PlayerId() const { return playerId_; }
  bool IsSelf() const { return isSelf_; }
  // The participant's own microphone mute, as its client reports it.
  bool IsMuted() const { return isMuted_; }
  bool SpeechDetected() const { return speechDetected_; }
  // 0 (silence) to 1.
  double AudioEnergy() const { return audioEnergy_; }
  int LocalVolume() const { return localVolume_; }
  bool IsLocallyMuted() const { return locallyMuted_; }
  IVoiceAudioTap* AudioTap() const { return audioTap_.get(); }

  void SetLocalVolume(int level) { localVolume_ = level; }
  void SetLocalMute(bool muted) { locallyMuted_ = muted; }

  // For the SDK: each raises its event when the value changes.
  void UpdateMuted(bool muted) {
    if (muted == isMuted_) return;
    isMuted_ = muted;
    muteStateChanged.Invoke();
  }
  void UpdateSpeech(bool detected, double energy) {
    audioEnergy_ = energy;
    if (detected == speechDetected_) return;
    speechDetected_ = detected;
    speechDetectedChanged.Invoke();
  }
  void SetAudioTap(std::unique_ptr<IVoiceAudioTap> tap) { audioTap_ = std::move(tap); }

  engine::Callbacks<> muteStateChanged;
  engine::Callbacks<> speechDetectedChanged;

 private:
  std::string playerId_;
  bool isSelf_;
  bool isMuted_ = false;
  bool speechDetected_ = false;
  double audioEnergy_ = 0;
  int localVolume_ = 0;
  bool locallyMuted_ = false;
  std::unique_ptr<IVoiceAudioTap> audioTap_;
};

using VoiceParticipantPtr = std::shared_ptr<VoiceParticipant>;
// Channel name → its participants, in joining order.
using VoiceChannelMap = std::map<std::string, std::vector<VoiceParticipantPtr>>;

struct VoiceSdkOptions {
  int captureDeviceBufferIntervals = 4;
  int renderDeviceBufferIntervals = 20;
  bool audioDucking = false;
  int renderSourceInitialBufferCount = 8;
  int renderSourceQueueDepthMax = 8;
  int upstreamJitterFrameCount = 8;
  bool devicePolling = false;
  bool mobileRecordingConflictAvoidance = false;
  bool speakerPhoneVoiceProcessing = true;
};

struct VoiceLoginOptions {
  std::string playerId;  // the account: the online-services player id
  std::string displayName;
  bool textToSpeech = false;
};

enum class VoiceChannelCapability { AudioOnly, TextOnly, AudioAndText };
enum class VoiceTransmissionMode { None, Single, All };

class IVoiceSdk : public virtual IServiceBase {
 public:

  virtual engine::Task<void> Initialize(VoiceSdkOptions options) = 0;
  virtual engine::Task<void> Login(VoiceLoginOptions options) = 0;
  virtual engine::Task<void> Logout() = 0;
  virtual engine::Task<void> JoinGroupChannel(std::string channelName, VoiceChannelCapability capability) = 0;
  virtual engine::Task<void> LeaveAllChannels() = 0;
  virtual const VoiceChannelMap& ActiveChannels() const = 0;

  virtual void SetInputMuted(bool muted) = 0;
  virtual void SetOutputMuted(bool muted) = 0;
  virtual void SetInputVolume(int level) = 0;
  virtual void SetOutputVolume(int level) = 0;
  virtual engine::Task<void> DisableAutoVoiceActivityDetection() = 0;
  virtual engine::Task<void> SetVoiceActivityProperties(int hangover, int noiseFloor, int sensitivity) = 0;
  virtual void SetEchoCancellation(bool enabled) = 0;
  virtual engine::Task<void> SetTransmissionMode(std::string channelName, VoiceTransmissionMode mode) = 0;
  virtual std::vector<std::string> AvailableInputDevices() const = 0;
  virtual engine::Task<void> SetActiveInputDevice(std::string deviceName) = 0;

  engine::Callbacks<> loggedIn;
  engine::Callbacks<> loggedOut;
  engine::Callbacks<const std::string&> channelJoined;
  engine::Callbacks<const std::string&> channelLeft;
  engine::Callbacks<const VoiceParticipantPtr&> participantAdded;
  engine::Callbacks<const VoiceParticipantPtr&> participantRemoved;
  engine::Callbacks<> connectionRecovering;
  engine::Callbacks<> connectionRecovered;
  engine::Callbacks<> connectionFailedToRecover;
  engine::Callbacks<> availableInputDevicesChanged;
  engine::Callbacks<> availableOutputDevicesChanged;
  engine::Callbacks<> effectiveInputDeviceChanged;
  engine::Callbacks<> effectiveOutputDeviceChanged;
};

}  // namespace hv
