/*
 * Runs voice chat over the Vivox SDK: it logs in, joins one group channel and applies microphone,
 * volume and preset settings to it. JoinChannel waits for Init, then logs in, sets the audio
 * profile and joins. SDK events, not the calls themselves, switch isLoggedIn_ and clear
 * isJoiningChannel_ on a leave; despite its name, that flag stays true while the channel is
 * joined. A full leave replaces the cancellation source cts_, which ends joins and timers begun
 * under the old one, while a pause leave keeps it so that Reconnect can rejoin.
 */
#include "Core/UI/VoiceChat/OvraVivoxService.h"

#include "Core/UI/VoiceChat/IOnlineAuthentication.h"
#include "Core/UI/VoiceChat/VanduSettingsSetupService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// For log lines. Unlike MicMode::ToString, a value outside the enum shows as its number, so 7
// gives "7".
std::string PresetName(MicMode::Type type) {
  switch (type) {
    case MicMode::Type::Default:
      return "Default";
    case MicMode::Type::Music:
      return "Music";
    case MicMode::Type::Music2:
      return "Music2";
    case MicMode::Type::Music3:
      return "Music3";
  }
  return std::to_string(static_cast<int32_t>(type));
}

// Strips underscores and spaces, so "room_1 a" becomes "room1a". Names that differ just in these
// characters share a channel. Applying it twice changes nothing more, which lets ReconnectSteps
// pass the stored key back to JoinChannel.
std::string ChannelKey(std::string name) {
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '_' || c == ' '; }), name.end());
  return name;
}

}  // namespace

// Maps 0 to 1 linearly onto -50 to 20 and truncates toward zero: 0 gives -50, 0.25 gives -32 (from
// -32.5), 0.5 gives -15, and 1 or more gives 20.
int OvraVivoxService::ToVivoxVolume(float volume) {
  if (!(volume >= 0.f)) return -50;  // negative, and NaN with it
  const double level = std::trunc(std::min(static_cast<double>(volume), 1.0) * 70.0 - 50.0);
  return static_cast<int>(std::clamp(level, -50.0, 20.0));
}

OvraVivoxService::~OvraVivoxService() {
  // Ends the waits and delays that hold a token of this source, since their conditions read
  // members of this object.
  cts_.Cancel();
  memberCountTimer_.Cancel();
}

/* INITIALISATION */

engine::Task<void> OvraVivoxService::Init() {
  if (isInitialized_) co_return;
  engine::Debug::Log("Vivox: Init");
  // If an earlier Init failed, its listeners are still registered; clearing them keeps each event
  // from being handled twice.
  sdkEvents_.Clear();
  sdkEvents_.Add(Sdk().loggedIn.AddListener([this] {
    engine::Debug::Log("Vivox: OnUserLoggedIn");
    isLoggedIn_ = true;
  }));
  sdkEvents_.Add(Sdk().loggedOut.AddListener([this] {
    engine::Debug::Log("Vivox: OnUserLoggedOut");
    isLoggedIn_ = false;
  }));
  sdkEvents_.Add(Sdk().channelJoined.AddListener(
      [](const std::string& name) { engine::Debug::Log("Vivox: OnChannelJoined channelName={}", name); }));
  // LeaveChannel does not clear isJoiningChannel_ itself. This event does, and ReconnectSteps
  // waits for it before it rejoins.
  sdkEvents_.Add(Sdk().channelLeft.AddListener([this](const std::string&) {
    engine::Debug::Log("Vivox: OnChannelLeft");
    isJoiningChannel_ = false;
    isMuted_ = true;
  }));
  sdkEvents_.Add(Sdk().participantAdded.AddListener([this](const VoiceParticipantPtr& p) { OnParticipantAdded(p); }));
  sdkEvents_.Add(
      Sdk().participantRemoved.AddListener([this](const VoiceParticipantPtr& p) { OnParticipantRemoved(p); }));
  SetupStatusLogs();
  auto init = Sdk().Initialize(VoiceSdkOptions{});
  co_await init;
  // Set only after Initialize has finished, because JoinChannel's first wait and the guards of the
  // other methods take it as leave to use the SDK.
  isInitialized_ = true;
}

void OvraVivoxService::SetupStatusLogs() {
  // The inner lambda keeps just the pointer, so text must outlive the listener; string literals
  // do.
  auto log = [](const char* text) { return [text] { engine::Debug::Log("{}", text); }; };
  sdkEvents_.Add(Sdk().connectionRecovering.AddListener(log("Vivox: ConnectionRecovering")));
  sdkEvents_.Add(Sdk().connectionRecovered.AddListener(log("Vivox: ConnectionRecovered")));
  sdkEvents_.Add(Sdk().connectionFailedToRecover.AddListener(log("Vivox: ConnectionFailedToRecover")));
  sdkEvents_.Add(Sdk().availableInputDevicesChanged.AddListener(log("Vivox: AvailableInputDevicesChanged")));
  sdkEvents_.Add(Sdk().availableOutputDevicesChanged.AddListener(log("Vivox: AvailableOutputDevicesChanged")));
  sdkEvents_.Add(Sdk().effectiveInputDeviceChanged.AddListener(log("Vivox: EffectiveInputDeviceChanged")));
  sdkEvents_.Add(Sdk().effectiveOutputDeviceChanged.AddListener(log("Vivox: EffectiveOutputDeviceChanged")));
  sdkEvents_.Add(Sdk().participantRemoved.AddListener([](const VoiceParticipantPtr& p) {
    engine::Debug::Log("Vivox: ParticipantRemovedFromChannel participant={}", p->PlayerId());
  }));
}

/* LOGIN */

engine::Task<bool> OvraVivoxService::Login(std::string displayName, engine::CancellationToken ct) {
  engine::Debug::Log("Vivox: Login isInitialized={} isLoggedIn={} displayName={}", TrueFalse(isInitialized_),
                     TrueFalse(isLoggedIn_), displayName);
  // Without initialisation this returns false, and when already logged in it returns true; neither
  // case contacts the SDK.
  if (!isInitialized_ || isLoggedIn_) co_return isLoggedIn_;
  VoiceLoginOptions options;
  options.playerId = authID_;
  options.displayName = displayName;
  options.textToSpeech = false;
  // Makes up to MaxLoginAttempts attempts. Each failure is followed by a logout and, except after
  // the last one, a pause of one second that ct can cut short. True means that the SDK call
  // succeeded; isLoggedIn_ follows with the event.
  for (int failures = 0;;) {
    bool failed = false;
    try {
      auto login = Sdk().Login(options);
      co_await login;
    } catch (const engine::OperationCanceledException&) {
      // A cancellation ends the login at once and is not counted as a failed attempt.
      throw;
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("Vivox: Login failed: {}", e.what());
      // C++ does not allow co_await inside a catch handler, so the flag carries the failure out to
      // where Logout can be awaited.
      failed = true;
    }
    if (!failed) co_return true;
    ++failures;
    auto logout = Logout();
    co_await logout;
    if (failures >= MaxLoginAttempts) {
      engine::Debug::LogWarning("Vivox: Login failed too many times");
      co_return false;
    }
    auto pause = engine::Delay(1000, ct);
    co_await pause;
  }
}

engine::Task<void> OvraVivoxService::Logout() {
  engine::Debug::Log("Vivox: Logout");
  // isLoggedIn_ is left as it is here; the loggedOut listener clears it.
  if (!isInitialized_ || !isLoggedIn_) co_return;
  auto logout = Sdk().Logout();
  co_await logout;
  engine::Debug::Log("Vivox: Logout.Done");
}

/* CHANNEL */

engine::Task<void> OvraVivoxService::JoinChannel(std::string channelName, std::string userName,
                                                 MicMode::Type audioPreset) {
  if (channelName.empty()) co_return;
  engine::Debug::Log("Vivox: JoinChannel 0");
  const engine::CancellationToken ct = cts_.Token();
  auto initialised = engine::WaitUntil([this] { return isInitialized_; }, ct);
  co_await initialised;

  engine::Debug::Log("Vivox: JoinChannel 1");
  // An earlier channel is left in full first. That cancels the current source, which is why the
  // token for the rest of the join is taken afterwards.
  if (isJoiningChannel_ || !Sdk().ActiveChannels().empty()) {
    auto leave = LeaveChannel(false);
    co_await leave;
  }
  // A full leave renews the source: this join goes on under the new one.
  const engine::CancellationToken token = cts_.Token();
  // From here a full leave ends this join too, also while it waits on the SDK.
  ++joinsUnderWay_;
  // The destructor lowers the count on every way out, whether the join returns or throws.
  // LeaveChannel and ThrowIfLeft decide by this count, so it must stay balanced.
  struct UnderWay {
    engine::Ref<OvraVivoxService> service;  // the join may end as the service goes
    ~UnderWay() {
      if (auto* s = service.Get()) --s->joinsUnderWay_;
    }
  } underWay{engine::Ref<OvraVivoxService>(this)};

  engine::Debug::Log("Vivox: JoinChannel 2 channelName={} authID={} userName={}", channelName, authID_, userName);
  auto signIn = onlineServices_->ReSignIn();
  co_await signIn;

  // Read after the sign-in has finished, as Login passes this id to the SDK. The name, channel key
  // and preset are stored too, so that ReconnectSteps can repeat the join with them.
  authID_ = auth_->PlayerId();
  userName_ = userName;
  currentChannelName_ = ChannelKey(channelName);
  audioPreset_ = audioPreset;

  engine::Debug::Log("###Vivox: JoinChannel.3");
  auto settle = engine::Delay(1000, token);
  co_await settle;
  engine::Debug::Log("###Vivox: JoinChannel.3");

  if (!isLoggedIn_) {
    engine::Debug::Log("###Vivox: JoinChannel.4.1 {}", TrueFalse(false));
    // Started but not awaited yet, so the wait below can end on either the SDK's event or the end
    // of the attempts.
    auto login = Login(userName_, token);
    engine::Debug::Log("###Vivox: JoinChannel.4.2 {}", TrueFalse(isLoggedIn_));
    // Ends when the SDK reports the login, or when the attempts are used up: a join
    // that cannot log in fails rather than waiting for the next leave.
    auto loggedIn = engine::WaitUntil([this, &login] { return isLoggedIn_ || login.IsCompleted(); }, token);
    co_await loggedIn;
    engine::Debug::Log("###Vivox: JoinChannel.4.3 {}", TrueFalse(isLoggedIn_));
    if (!isLoggedIn_) {
      // The wait is over, so its lambda no longer looks at login by reference and the task can be
      // moved.
      auto outcome = std::move(login);
      const bool loggedInNow = co_await outcome;  // raises the login's own error, if it had one
      if (!loggedInNow) throw VoiceSdkException("Vivox: JoinChannel failed: the login failed too many times");
      // Logged in, but the SDK's event has not come yet.
      auto event = engine::WaitUntil([this] { return isLoggedIn_; }, token);
      co_await event;
    } else {
      // The event came before the login task was awaited; the task is left to finish by itself.
      login.Forget();
    }
  }

  engine::Debug::Log("###Vivox: JoinChannel.5");
  // Must follow the login, because SetAudioProfile returns without doing anything while
  // isLoggedIn_ is false.
  auto profile = SetAudioProfile(audioPreset_, isEchoCancelling_);
  co_await profile;

  engine::Debug::Log("###Vivox: JoinChannel.6");
  auto join = AwaitUnlessLeft(Sdk().JoinGroupChannel(currentChannelName_, VoiceChannelCapability::AudioOnly), token);
  co_await join;

  // Success is judged by the channel being listed under the same key, not by the join call having
  // returned.
  const bool joinSuccess = Sdk().ActiveChannels().contains(currentChannelName_);
  engine::Debug::Log("###Vivox: JoinChannel.7 joinSuccess={}", TrueFalse(joinSuccess));
  if (!joinSuccess) {
    // No channel came of it: say so instead of showing a joined channel of one member.
    isJoiningChannel_ = false;
    auto logout = Logout();
    co_await logout;
    throw VoiceSdkException("Vivox: JoinChannel failed: channel " + currentChannelName_ + " was not joined");
  }

  // The microphone is muted before transmission is directed to the channel, so a join starts
  // silent.
  Sdk().SetInputMuted(true);
  auto mode = AwaitUnlessLeft(Sdk().SetTransmissionMode(currentChannelName_, VoiceTransmissionMode::Single), token);
  co_await mode;

  engine::Debug::Log("###Vivox: JoinChannel.8");
  // Applies the stored choice again, which may have been made before the SDK was initialised.
  SetOtherPlayerVoiceMute(otherPlayerVoiceMute_);
  UpdateChannelMemberCount();
  CheckChannelMemberCount();
  // Needs force: isJoiningChannel_ is still false here, and an unforced call would change nothing.
  auto mute = SetMuted(true, true);
  co_await mute;
  // A leave may have come during the last steps, which do not check the token. Without this check
  // the next lines would mark a channel that was left as joined.
  auto leftAtLast = ThrowIfLeft(token);
  co_await leftAtLast;

  // Set last, since it opens the volume, member count and pause handling and lets SetMuted work
  // without force.
  isJoiningChannel_ = joinSuccess;
  engine::Debug::Log("Vivox: JoinChannel Done isJoiningChannel={} channelName={} authID={} userName={}",
                     TrueFalse(isJoiningChannel_), currentChannelName_, authID_, userName_);
}

// Awaits one SDK step of a join and then checks for a leave. A leave surfaces as
// OperationCanceledException, whether the step succeeded or failed; without one, the step's own
// error passes through.
engine::Task<void> OvraVivoxService::AwaitUnlessLeft(engine::Task<void> step, engine::CancellationToken token) {
  // A step that fails because the leave logged out is the leave's doing, not the join's.
  try {
    co_await step;
  } catch (const std::exception&) {
    if (!token.IsCancellationRequested()) throw;
  }
  auto left = ThrowIfLeft(token);
  co_await left;
}

engine::Task<void> OvraVivoxService::ThrowIfLeft(engine::CancellationToken token) {
  if (!token.IsCancellationRequested()) co_return;
  // The SDK may have joined while the leave ran: that channel goes too, unless a newer
  // join is under way and the channel is its.
  if (joinsUnderWay_ == 1 && !Sdk().ActiveChannels().empty()) {
    // A count of 1 is the calling join itself, which is still counted at this point; 2 would mean
    // that a newer join is running as well.
    auto leave = Sdk().LeaveAllChannels();
    co_await leave;
  }
  throw engine::OperationCanceledException("Vivox: the channel was left while it was being joined");
}

// With isPaused true, the channel name, the source and the timer survive for a rejoin. With false,
// the name is cleared and whatever still runs under the old source is cancelled.
engine::Task<void> OvraVivoxService::LeaveChannel(bool isPaused) {
  engine::Debug::Log("Vivox: LeaveChannel");
  if (!isInitialized_) co_return;
  // A full leave also ends a join still under way (an area change while the join waits
  // on the SDK): it would otherwise finish after the leave and stay in the channel.
  if (!isJoiningChannel_ && (isPaused || joinsUnderWay_ == 0)) co_return;
  if (!isPaused) currentChannelName_.clear();
  channelMemberCount_ = 0;
  // Sent without comparing with the old count, so subscribers hear of the leave at once, before
  // the SDK has finished it.
  onChangeMemberCount_.OnNext(0);
  if (!Sdk().ActiveChannels().empty()) {
    auto leave = Sdk().LeaveAllChannels();
    co_await leave;
  }
  auto logout = Logout();
  co_await logout;
  if (!isPaused) {
    cts_.Cancel();
    // A cancelled source stays cancelled, so later joins need a new one or they would end at their
    // first wait.
    cts_ = engine::CancellationTokenSource();
    memberCountTimer_.Cancel();
  }
  engine::Debug::Log("Vivox: LeaveChannel Complete");
}

/* MICROPHONE AND VOLUMES */

engine::Task<bool> OvraVivoxService::SetMuted(bool enabled, bool force) {
  // Force lifts the channel and reconnect conditions but not the initialisation one. During a
  // reconnect an unforced call returns false and leaves the state untouched.
  if (!isInitialized_ || (!isJoiningChannel_ && !force) || (reconnecting_ && !force)) co_return false;
  isMuted_ = enabled;
  engine::Debug::Log("Vivox: SetMuted 1 enabled={}", TrueFalse(enabled));
  Sdk().SetInputMuted(enabled);
  engine::Debug::Log("Vivox: SetMuted 2 enabled={}", TrueFalse(enabled));
  co_return true;
}

bool OvraVivoxService::IsMuted() const {
  engine::Debug::Log("Vivox: IsMuted 1");
  // Before initialisation no sound can be sent, so the answer is muted.
  if (!isInitialized_) return true;
  engine::Debug::Log("Vivox: IsMuted 2 enabled={}", TrueFalse(isMuted_));
  return isMuted_;
}

void OvraVivoxService::SetInputVolume(float volume) {
  // Needs no joined channel, unlike the output volumes below.
  if (!isInitialized_) return;
  const int level = ToVivoxVolume(volume);
  engine::Debug::Log("Vivox: SetInputVolume OvraVolume={} VivoxVolume={}", volume, level);
  Sdk().SetInputVolume(level);
}

void OvraVivoxService::SetOutputVolume(float volume) {
  if (!isInitialized_ || !isJoiningChannel_) return;
  const int level = ToVivoxVolume(volume);
  engine::Debug::Log("Vivox: SetOutputVolume volume={}", volume);
  engine::Debug::Log("Vivox: SetOutputVolume OvraVolume={} VivoxVolume={}", volume, level);
  Sdk().SetOutputVolume(level);
}

void OvraVivoxService::SetUserOutputVolume(float volume, std::string remoteAuthID) {
  if (!isInitialized_ || !isJoiningChannel_) return;
  auto participant = GetParticipant(remoteAuthID);
  if (!participant) return;
  const int level = ToVivoxVolume(volume);
  participant->SetLocalVolume(level);
  if (auto* tap = participant->AudioTap()) tap->SetVolume(volume);
  // The lowest level also mutes the participant: 0, a negative value or NaN gives -50 and mutes,
  // while 0.01 gives -49 and stays audible. The tap above takes the unscaled volume.
  participant->SetLocalMute(level == -50);
}

// Looks only in the current channel, under the key that JoinChannel stored. Null covers no
// initialisation, no such channel and an unknown id alike, so callers must test the result.
VoiceParticipantPtr OvraVivoxService::GetParticipant(const std::string& authId) const {
  if (!isInitialized_) return nullptr;
  const auto& channels = Sdk().ActiveChannels();
  if (channels.empty()) return nullptr;
  auto it = channels.find(currentChannelName_);
  if (it == channels.end()) return nullptr;
  for (const auto& p : it->second) {
    if (p && p->PlayerId() == authId) return p;
  }
  return nullptr;
}

void OvraVivoxService::SetOtherPlayerVoiceMute(bool isMute) {
  // Stored even before initialisation; JoinChannel applies it later.
  otherPlayerVoiceMute_ = isMute;
  if (isInitialized_) Sdk().SetOutputMuted(isMute);
}

/* MICROPHONE MODE AND DEVICE */

void OvraVivoxService::ChangeAudioProfile(MicMode::Type audioPreset) {
  engine::Debug::Log("Vivox: SetAudioPreset audioPreset={}", PresetName(audioPreset));
  // Kept first, whatever the SDK's state, because ReconnectSteps rejoins with this preset.
  audioPreset_ = audioPreset;
  if (!isInitialized_) return;
  auto profile = SetAudioProfile(audioPreset, isEchoCancelling_);
  auto logged = RunLogged(std::move(profile), "ChangeAudioProfile");
  logged.Forget();
}

engine::Task<void> OvraVivoxService::SetAudioProfile(MicMode::Type type, bool isEchoCancelling) {
  if (!isInitialized_ || !isLoggedIn_) co_return;
  engine::Debug::Log("Vivox: SetAudioProfile 1 audioPreset={}, isEchoCancelling={}", PresetName(type),
                     TrueFalse(isEchoCancelling));
  // Automatic detection is switched off before either branch sets its explicit values.
  auto disable = Sdk().DisableAutoVoiceActivityDetection();
  co_await disable;
  std::string presetName;
  // The three Music modes share one profile, with echo cancellation off whatever the argument
  // says. Any other value, even one outside the enum, takes the default branch.
  if (type == MicMode::Type::Music || type == MicMode::Type::Music2 || type == MicMode::Type::Music3) {
    presetName = "music";
    Sdk().SetEchoCancellation(false);
    auto vad = Sdk().SetVoiceActivityProperties(3000, 0, 0);
    co_await vad;
  } else {
    presetName = "default";
    Sdk().SetEchoCancellation(isEchoCancelling);
    auto vad = Sdk().SetVoiceActivityProperties(Hangover, NoiseFloor, Sensitivity);
    co_await vad;
  }
  engine::Debug::Log("Vivox: SetAudioProfile complete audioPreset={}", presetName);
}

void OvraVivoxService::SetInputDevice(std::string deviceName) {
  engine::Debug::Log("Vivox: SetInputDevice deviceName={}", deviceName);
  if (!isInitialized_) return;
  const auto devices = Sdk().AvailableInputDevices();
  if (devices.empty()) {
    engine::Debug::Log("###SetInputDevice.availableInputDevice not exists");
    return;
  }
  // Any listed device may be the one asked for, not only the first.
  if (std::find(devices.begin(), devices.end(), deviceName) != devices.end()) {
    // Reached for a listed name; an unlisted one leaves the active device as it is. The selection
    // runs on without the caller, and RunLogged reports its failure.
    auto select = Sdk().SetActiveInputDevice(deviceName);
    auto logged = RunLogged(std::move(select), "SetInputDevice");
    logged.Forget();
  }
  engine::Debug::Log("###SetInputDevice.availableInputDevice exists");
}

/* MEMBER COUNT */

void OvraVivoxService::CheckChannelMemberCount() {
  // One timer at a time: a rejoin after a pause keeps the source, and would otherwise
  // add a timer per pause.
  memberCountTimer_.Cancel();
  // Linked to cts_, so the timer stops with the service or a full leave, and can also be stopped
  // alone when a new timer replaces it.
  memberCountTimer_ = engine::CancellationTokenSource::CreateLinkedTokenSource({cts_.Token()});
  auto timer = MemberCountTimer(memberCountTimer_.Token());
  timer.Forget();
}

engine::Task<void> OvraVivoxService::MemberCountTimer(engine::CancellationToken ct) {
  ++runningTimers_;
  try {
    // The loop has no end condition of its own: cancelling ct makes the delay throw, which leads
    // to the empty handler and the lowered count.
    while (true) {
      auto tick = engine::Delay(MemberCountIntervalMs, ct);
      co_await tick;
      UpdateChannelMemberCount();
    }
  } catch (const engine::OperationCanceledException&) {
  }
  --runningTimers_;
}

void OvraVivoxService::UpdateChannelMemberCount() {
  if (!isInitialized_ || !isLoggedIn_ || !isJoiningChannel_) return;
  const auto& channels = Sdk().ActiveChannels();
  if (channels.empty()) return;
  auto it = channels.find(currentChannelName_);
  const int32_t count = it == channels.end() ? 0 : static_cast<int32_t>(it->second.size());
  // Subscribers hear of changes only: going from 3 to 4 members is published, a second reading of
  // 4 is not. A channel missing from the active ones counts as 0.
  if (count == channelMemberCount_) return;
  channelMemberCount_ = count;
  onChangeMemberCount_.OnNext(count);
}

/* LOCAL TALKING */

void OvraVivoxService::OnParticipantAdded(const VoiceParticipantPtr& participant) {
  engine::Debug::Log("Vivox: OnParticipantAdded IsSelf = {}", TrueFalse(participant->IsSelf()));
  if (!participant->IsSelf()) return;
  // Drops the listeners of an earlier self participant, so that talking is reported from one
  // object.
  selfEvents_.Clear();
  vivoxParticipantSelf_ = participant;
  // The listeners capture a raw pointer, while vivoxParticipantSelf_ holds the participant for
  // them.
  VoiceParticipant* self = participant.get();
  selfEvents_.Add(participant->muteStateChanged.AddListener([self] {
    engine::Debug::Log("Vivox: OnMuteStateChanged");
    (void)self->IsMuted();
  }));
  selfEvents_.Add(participant->speechDetectedChanged.AddListener(
      [this, self] { onTalkingLocal_.OnNext(self->SpeechDetected()); }));
}

void OvraVivoxService::OnParticipantRemoved(const VoiceParticipantPtr& participant) {
  engine::Debug::Log("Vivox: OnParticipantRemoved");
  if (!participant->IsSelf()) return;
  // The listeners go first, since they use the raw pointer of the participant that the next line
  // may release.
  selfEvents_.Clear();
  if (vivoxParticipantSelf_ == participant) vivoxParticipantSelf_ = nullptr;
}

// Runs at each update. Muted gives volume 0 and not talking; otherwise the energy is scaled by
// 255, so 0.5 becomes 127.5. While unmuted, talking is reported by the speechDetectedChanged
// listener instead, and without a channel the last volume stays.
void OvraVivoxService::NoticeTalkingVolume() {
  try {
    if (isMuted_) {
      talkingVolume_.SetValue(0.f);
      onTalkingLocal_.OnNext(false);
      return;
    }
    if (isInitialized_ && isJoiningChannel_ && vivoxParticipantSelf_) {
      talkingVolume_.SetValue(static_cast<float>(vivoxParticipantSelf_->AudioEnergy() * 255.0));
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError("Vivox: NoticeTalkingVolume failed: {}", e.what());
  }
}

void OvraVivoxService::OnUpdate() { NoticeTalkingVolume(); }

/* PAUSE AND QUIT */

void OvraVivoxService::OnPause(bool paused) {
  if (!isInitialized_ || !isJoiningChannel_) return;
  engine::Debug::Log("Vivox: OnApplicationPause pause={}", TrueFalse(paused));
  const double now = engine::Time::realtimeSinceStartup();
  if (paused) {
    isPaused_ = true;
    pauseStartTime_ = now;
    return;
  }
  // A resume counts only after a recorded pause, and OnPause records one only while a channel is
  // joined.
  if (!isPaused_) return;
  isPaused_ = false;
  // A pause shorter than PauseThreshold keeps the existing connection.
  if (now - pauseStartTime_ < PauseThreshold) return;
  auto reconnect = RunLogged(Reconnect(), "Reconnect");
  reconnect.Forget();
}

engine::Task<void> OvraVivoxService::Reconnect() {
  const engine::CancellationToken ct = cts_.Token();
  // Reconnects run one at a time; a second one waits here until the first has cleared the flag.
  auto idle = engine::WaitUntil([this] { return !reconnecting_; }, ct);
  co_await idle;
  // Read before the leave, because the channelLeft listener sets isMuted_ to true and the user's
  // choice would be lost.
  const bool wasMuted = isMuted_;
  reconnecting_ = true;
  std::exception_ptr error;
  try {
    auto steps = ReconnectSteps(wasMuted);
    co_await steps;
  } catch (...) {
    // The error is held until reconnecting_ is cleared. If it escaped earlier, the flag would stay
    // set, later reconnects would wait on it and unforced SetMuted calls would be refused.
    error = std::current_exception();
  }
  reconnecting_ = false;
  if (error) std::rethrow_exception(error);
}

engine::Task<void> OvraVivoxService::ReconnectSteps(bool wasMuted) {
  const engine::CancellationToken ct = cts_.Token();
  // A pause leave keeps the channel name for the rejoin and does not cancel ct. Its errors are
  // logged, and the wait below looks for the SDK's event rather than for this task.
  auto leave = RunLogged(LeaveChannel(true), "LeaveChannel");
  leave.Forget();
  auto left = engine::WaitUntil([this] { return !isJoiningChannel_; }, ct);
  co_await left;
  if (ct.IsCancellationRequested()) co_return;
  auto pause = engine::Delay(1000, ct);
  co_await pause;
  if (ct.IsCancellationRequested()) co_return;
  auto join = JoinChannel(currentChannelName_, userName_, audioPreset_);
  co_await join;
  // JoinChannel ends muted, so the earlier state is restored here; force is needed because
  // reconnecting_ is still true.
  auto mute = SetMuted(wasMuted, true);
  co_await mute;
}

void OvraVivoxService::OnQuit() {
  if (!isInitialized_) return;
  engine::Debug::Log("Vivox: OnApplicationQuit");
  // The quit does not wait for the leave, which goes on by itself.
  auto leave = RunLogged(LeaveChannel(false), "LeaveChannel");
  leave.Forget();
}

// Wraps tasks that nobody awaits: a cancellation is an expected end and stays silent, other
// standard exceptions are logged under the given name. Taking the task by value keeps it alive for
// as long as the wrapper runs.
engine::Task<void> OvraVivoxService::RunLogged(engine::Task<void> task, std::string what) {
  try {
    co_await task;
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& e) {
    engine::Debug::LogError("Vivox: {} failed: {}", what, e.what());
  }
}

}  // namespace hv
