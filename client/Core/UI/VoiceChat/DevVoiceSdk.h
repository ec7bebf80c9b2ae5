#pragma once
// DevVoiceSdk: the desktop build's IVoiceSdk. A login opens a connection of its own to
// the room channel's address (the development server's voice presence, "voice-…"
// frames), with the account's access token; channel membership, every member's mute
// state and speaking level travel through the server. No audio is carried: the
// volume, device-mute, voice-activity and echo settings are kept and have no sound to
// act on. The local speaking level comes from the level source (the microphone, where
// one is given) and is silence otherwise; it is sent ten times a second while it
// changes, and never while the input is muted.
//
//   auto* sdk = new hv::DevVoiceSdk(url, token);   // or the default: the world's socket address
//   sdk->SetLevelSource([&] { return meter.Level(); });
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/UI/VoiceChat/IVoiceSdk.h"
#include "Core/UI/VoiceChat/VoicePresenceFrames.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Net/WebSocket.h"
#include "engine/Reactive/Disposable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class DevVoiceSdk : public Service<DevVoiceSdk>, public IVoiceSdk, public IDisposable {
 public:
  static constexpr int LevelIntervalMs = 100;
  static constexpr double SpeechThreshold = 0.05;

  // The current world's socket address and the account's access token, read at login.
  DevVoiceSdk();
  DevVoiceSdk(std::string url, std::string token);
  ~DevVoiceSdk() override;
  void Dispose() override;

  // 0 (silence) to 1; none: silence.
  void SetLevelSource(std::function<double()> source) { levelSource_ = std::move(source); }

  engine::Task<void> Initialize(VoiceSdkOptions options) override;
  engine::Task<void> Login(VoiceLoginOptions options) override;
  engine::Task<void> Logout() override;
  engine::Task<void> JoinGroupChannel(std::string channelName, VoiceChannelCapability capability) override;
  engine::Task<void> LeaveAllChannels() override;
  const VoiceChannelMap& ActiveChannels() const override { return channels_; }

  void SetInputMuted(bool muted) override;
  void SetOutputMuted(bool muted) override { outputMuted_ = muted; }
  void SetInputVolume(int level) override { inputVolume_ = level; }
  void SetOutputVolume(int level) override { outputVolume_ = level; }
  engine::Task<void> DisableAutoVoiceActivityDetection() override;
  engine::Task<void> SetVoiceActivityProperties(int hangover, int noiseFloor, int sensitivity) override;
  void SetEchoCancellation(bool enabled) override { echoCancellation_ = enabled; }
  engine::Task<void> SetTransmissionMode(std::string channelName, VoiceTransmissionMode mode) override;
  std::vector<std::string> AvailableInputDevices() const override;
  engine::Task<void> SetActiveInputDevice(std::string deviceName) override;

  bool IsInputMuted() const { return inputMuted_; }
  bool IsConnected() const;

 private:
  engine::Task<void> Connect(std::string url, std::string token);
  engine::Task<void> Send(std::string text);
  // Waits for the server's answer of `kind` (for `channel`), at most 10 s.
  engine::Task<void> WaitFor(VoicePresenceEvent::Kind kind, std::string channel);
  engine::Task<void> LevelLoop(engine::CancellationToken ct);
  void OnMessage(std::string text);
  void OnClosed();
  void Apply(const VoicePresenceEvent& event);
  void SendState();
  void DropChannels();

  std::string url_;
  std::string token_;
  bool fixedEndpoint_ = false;
  std::unique_ptr<engine::WebSocket> socket_;
  engine::CompositeDisposable socketListeners_;
  std::string playerId_;
  bool loggedIn_ = false;
  std::optional<bool> loginAnswer_;
  std::optional<VoicePresenceEvent> lastAnswer_;
  VoiceChannelMap channels_;
  // While a join waits for its answer: news of members that came meanwhile, applied
  // in order after the answer, since the answer is applied a frame later and a member
  // joining in between would otherwise be missed.
  bool joining_ = false;
  std::vector<VoicePresenceEvent> early_;
  std::function<double()> levelSource_;
  bool inputMuted_ = true;  // a microphone is closed until the app opens it
  bool outputMuted_ = false;
  int inputVolume_ = 0;
  int outputVolume_ = 0;
  bool echoCancellation_ = false;
  std::optional<std::string> activeDevice_;
  bool sentMuted_ = true;
  bool sentSpeech_ = false;
  double sentEnergy_ = 0;
  bool stateSent_ = false;
  engine::CancellationTokenSource lifetime_;
  engine::CancellationTokenSource levels_;
};

}  // namespace hv
