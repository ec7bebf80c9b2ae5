#pragma once
// VoiceSdkFake: a scriptable IVoiceSdk for tests. Logins fail a given number of times,
// joins fail (with an error, or silently by leaving the channel out of the active
// ones), remote members come and go, and the local participant's speech and energy are
// set by hand. Events are raised synchronously inside the calls.
//
//   auto* sdk = new hv::VoiceSdkFake();
//   hv::ServiceLocator::Add<hv::IVoiceSdk>(sdk);
//   sdk->loginFailures = 3;
//   sdk->AddRemote("room1", "player-b");
//
// Main thread only.

#include "Core/UI/VoiceChat/IVoiceSdk.h"

#include "engine/Async/Waits.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class VoiceSdkFake : public IVoiceSdk {
 public:
  /* SCRIPT */
  std::optional<std::string> initializeError;
  int loginFailures = 0;            // the next n logins throw
  bool joinThrows = false;          // JoinGroupChannel throws
  bool joinSilentlyFails = false;   // JoinGroupChannel completes without a channel
  bool holdTransmissionMode = false;  // SetTransmissionMode ends only once this is false
  std::vector<std::string> inputDevices{"Built-in Microphone"};

  /* RECORD */
  int initializeCount = 0;
  int loginAttempts = 0;
  int logoutCount = 0;
  int joinCount = 0;
  std::string lastLoginPlayerId;
  std::string lastJoinedChannel;
  bool inputMuted = false;
  bool outputMuted = false;
  std::optional<int> inputVolume;
  std::optional<int> outputVolume;
  bool autoVadDisabled = false;
  std::optional<std::vector<int>> vadProperties;  // hangover, noise floor, sensitivity
  std::optional<bool> echoCancellation;
  std::optional<VoiceTransmissionMode> transmissionMode;
  std::optional<std::string> activeInputDevice;

  engine::Task<void> Initialize(VoiceSdkOptions options) override {
    ++initializeCount;
    lastOptions = options;
    if (initializeError) throw VoiceSdkException(*initializeError);
    co_return;
  }

  engine::Task<void> Login(VoiceLoginOptions options) override {
    ++loginAttempts;
    if (loginFailures > 0) {
      --loginFailures;
      throw VoiceSdkException("login refused");
    }
    lastLoginPlayerId = options.playerId;
    loggedInAs = options.playerId;
    isLoggedIn_ = true;
    loggedIn.Invoke();
    co_return;
  }

  engine::Task<void> Logout() override {
    ++logoutCount;
    if (!isLoggedIn_) co_return;
    isLoggedIn_ = false;
    loggedInAs.clear();
    loggedOut.Invoke();
    co_return;
  }

  engine::Task<void> JoinGroupChannel(std::string channelName, VoiceChannelCapability) override {
    ++joinCount;
    lastJoinedChannel = channelName;
    if (joinThrows) throw VoiceSdkException("join refused");
    if (joinSilentlyFails) co_return;
    auto& members = channels_[channelName];
    members = roster_[channelName];
    members.insert(members.begin(), std::make_shared<VoiceParticipant>(loggedInAs, true));
    channelJoined.Invoke(channelName);
    for (const auto& p : members) participantAdded.Invoke(p);
    co_return;
  }

  engine::Task<void> LeaveAllChannels() override {
    auto channels = std::move(channels_);
    channels_.clear();
    for (auto& [name, members] : channels) {
      for (const auto& p : members) participantRemoved.Invoke(p);
      channelLeft.Invoke(name);
    }
    co_return;
  }

  const VoiceChannelMap& ActiveChannels() const override { return channels_; }

  void SetInputMuted(bool muted) override { inputMuted = muted; }
  void SetOutputMuted(bool muted) override { outputMuted = muted; }
  void SetInputVolume(int level) override { inputVolume = level; }
  void SetOutputVolume(int level) override { outputVolume = level; }
  engine::Task<void> DisableAutoVoiceActivityDetection() override {
    autoVadDisabled = true;
    co_return;
  }
  engine::Task<void> SetVoiceActivityProperties(int hangover, int noiseFloor, int sensitivity) override {
    vadProperties = std::vector<int>{hangover, noiseFloor, sensitivity};
    co_return;
  }
  void SetEchoCancellation(bool enabled) override { echoCancellation = enabled; }
  engine::Task<void> SetTransmissionMode(std::string, VoiceTransmissionMode mode) override {
    transmissionMode = mode;
    if (!holdTransmissionMode) co_return;  // at once unless held
    auto released = engine::WaitUntil([this] { return !holdTransmissionMode; });
    co_await released;
  }
  std::vector<std::string> AvailableInputDevices() const override { return inputDevices; }
  engine::Task<void> SetActiveInputDevice(std::string deviceName) override {
    activeInputDevice = deviceName;
    co_return;
  }

  /* MEMBERS */
  // A remote member of the channel: there before a join, or arriving in a joined one.
  VoiceParticipantPtr AddRemote(const std::string& channel, const std::string& playerId) {
    auto p = std::make_shared<VoiceParticipant>(playerId, false);
    roster_[channel].push_back(p);
    if (auto it = channels_.find(channel); it != channels_.end()) {
      it->second.push_back(p);
      participantAdded.Invoke(p);
    }
    return p;
  }
  void RemoveRemote(const std::string& channel, const std::string& playerId) {
    auto byId = [&](const auto& p) { return p->PlayerId() == playerId; };
    auto& roster = roster_[channel];
    roster.erase(std::remove_if(roster.begin(), roster.end(), byId), roster.end());
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    auto& members = it->second;
    auto found = std::find_if(members.begin(), members.end(), byId);
    if (found == members.end()) return;
    auto p = *found;
    members.erase(found);
    participantRemoved.Invoke(p);
  }
  VoiceParticipantPtr Self() const {
    for (const auto& [name, members] : channels_) {
      for (const auto& p : members) {
        if (p->IsSelf()) return p;
      }
    }
    return nullptr;
  }
  // The SDK dropping the channel by itself (a network loss).
  void DropChannel(const std::string& channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    channels_.erase(it);
    channelLeft.Invoke(channel);
  }
  bool IsLoggedIn() const { return isLoggedIn_; }

  VoiceSdkOptions lastOptions;

 private:
  std::string loggedInAs;
  bool isLoggedIn_ = false;
  VoiceChannelMap channels_;  // the joined ones
  VoiceChannelMap roster_;    // the remote members of every channel, joined or not
};

}  // namespace hv
