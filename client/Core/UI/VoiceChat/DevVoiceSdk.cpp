/*
 * Exchanges voice presence frames with a server over a WebSocket and turns them into the channel
 * map and participant events. Login, JoinGroupChannel and LeaveAllChannels clear lastAnswer_, send
 * a request and wait in WaitFor until OnMessage stores the matching answer. They share that single
 * slot, so they must not overlap. Other news reaches Apply at once, or through early_ while a join
 * is pending. A join also starts the loop that reports the local state through SendState until the
 * channels are dropped.
 */
#include "Core/UI/VoiceChat/DevVoiceSdk.h"

#include "Core/Records/Server/ApiParameter.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace hv {

namespace {

// Bounds the opening of the socket and, separately, the wait for each answer.
constexpr auto kAnswerTimeout = std::chrono::seconds(10);
// News kept while a join waits for its answer; a flood beyond it is the server's fault.
constexpr std::size_t kMaxEarlyNews = 4096;

// Gives an empty string when there is no current world or it has no socket; Connect turns that
// into a VoiceSdkException.
std::string WorldSocketAddress() {
  auto info = AreaInformationService::CurrentWorldInfo();
  return info && info->has_socket() ? info->socket().ws() : std::string();
}

}  // namespace

DevVoiceSdk::DevVoiceSdk() = default;
DevVoiceSdk::DevVoiceSdk(std::string url, std::string token)
    : url_(std::move(url)), token_(std::move(token)), fixedEndpoint_(true) {}

DevVoiceSdk::~DevVoiceSdk() { Dispose(); }

void DevVoiceSdk::Dispose() {
  // Cancelling comes first so that pending waits and the level loop end. The listeners capture
  // this, so they are removed before the socket is destroyed and cannot call back during teardown.
  lifetime_.Cancel();
  levels_.Cancel();
  socketListeners_.Clear();
  socket_.reset();
}

bool DevVoiceSdk::IsConnected() const { return socket_ && socket_->State() == engine::WebSocketState::Open; }

engine::Task<void> DevVoiceSdk::Initialize(VoiceSdkOptions) { co_return; }

engine::Task<void> DevVoiceSdk::Connect(std::string url, std::string token) {
  if (IsConnected()) co_return;
  socketListeners_.Clear();
  if (url.empty()) throw VoiceSdkException("no voice server address: the world has no socket address");
  auto socket = std::make_unique<engine::WebSocket>(url);
  if (!token.empty()) socket->SetHandshakeHeader("Authorization", "Bearer " + token);
  // Both listeners are attached before connecting, so no frame or close that follows the handshake
  // is missed.
  socketListeners_.Add(socket->AddMessageListener([this](std::span<const uint8_t> bytes) {
    OnMessage(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }));
  socketListeners_.Add(socket->AddCloseListener([this](int) { OnClosed(); }));
  socket_ = std::move(socket);
  auto connect = socket_->Connect(kAnswerTimeout, lifetime_.Token());
  co_await connect;
}

engine::Task<void> DevVoiceSdk::Send(std::string text) {
  if (!IsConnected()) throw VoiceSdkException("the voice connection is closed");
  auto send = socket_->Send(std::move(text));
  co_await send;
}

engine::Task<void> DevVoiceSdk::WaitFor(VoicePresenceEvent::Kind kind, std::string channel) {
  auto timeout = engine::CancellationTokenSource::CreateLinkedTokenSource({lifetime_.Token()});
  timeout.CancelAfter(std::chrono::duration<double>(kAnswerTimeout).count());
  auto answered = engine::WaitUntil(
      [this, kind, &channel] {
        return !IsConnected() || (lastAnswer_ && lastAnswer_->kind == kind && lastAnswer_->channel == channel);
      },
      timeout.Token());
  try {
    co_await answered;
  } catch (const engine::OperationCanceledException&) {
    // The linked token is cancelled either by disposal or by the timeout. Disposal passes on as a
    // cancellation; only the timeout becomes a VoiceSdkException.
    if (lifetime_.IsCancellationRequested()) throw;
    throw VoiceSdkException("the voice server did not answer");
  }
  if (!lastAnswer_ || lastAnswer_->kind != kind) throw VoiceSdkException("the voice connection closed");
}

engine::Task<void> DevVoiceSdk::Login(VoiceLoginOptions options) {
  if (loggedIn_) co_return;
  const std::string url = fixedEndpoint_ ? url_ : WorldSocketAddress();
  const std::string token = fixedEndpoint_ ? token_ : ApiParameter::GetValue(ApiParameter::AtokenKey);
  auto connect = Connect(url, token);
  co_await connect;
  // An answer left from an earlier request would satisfy WaitFor at once, so the slot is emptied
  // before the new request goes out.
  lastAnswer_.reset();
  auto send = Send(VoicePresenceFrames::Login(options.playerId));
  co_await send;
  auto answer = WaitFor(VoicePresenceEvent::Kind::LoginAnswer, "");
  co_await answer;
  if (!lastAnswer_->success) throw VoiceSdkException("the voice server refused the login of " + options.playerId);
  playerId_ = options.playerId;
  loggedIn_ = true;
  loggedIn.Invoke();
}

engine::Task<void> DevVoiceSdk::Logout() {
  if (!loggedIn_) co_return;
  DropChannels();
  // Cleared before the socket closes, so that OnClosed finds no login and loggedOut is raised only
  // once, at the end.
  loggedIn_ = false;
  if (IsConnected()) {
    auto send = Send(VoicePresenceFrames::Logout());
    co_await send;
    auto close = socket_->Close(1000);
    co_await close;
  }
  loggedOut.Invoke();
}

engine::Task<void> DevVoiceSdk::JoinGroupChannel(std::string channelName, VoiceChannelCapability) {
  if (!loggedIn_) throw VoiceSdkException("not logged in to the voice server");
  lastAnswer_.reset();
  // Resets the buffering on every way out, including a failed send or a timeout; otherwise
  // OnMessage would go on holding news back.
  struct Joining {
    DevVoiceSdk* sdk;
    explicit Joining(DevVoiceSdk* s) : sdk(s) { sdk->joining_ = true, sdk->early_.clear(); }
    ~Joining() { sdk->joining_ = false, sdk->early_.clear(); }
  } joining(this);
  auto send = Send(VoicePresenceFrames::Join(channelName));
  co_await send;
  auto answer = WaitFor(VoicePresenceEvent::Kind::Joined, channelName);
  co_await answer;
  // The answer must be applied first, because Apply ignores news of a channel that is not in the
  // map. If C joins between the answer and this line, C's Added event waits in early_ and is
  // applied just after the member list.
  Apply(*lastAnswer_);
  joining_ = false;
  for (const VoicePresenceEvent& news : std::exchange(early_, {})) Apply(news);
  // Forces the next SendState to send even if mute, speech and level equal the last ones sent.
  stateSent_ = false;
  SendState();
  // Ends the loop of a previous join, so that only one reports levels.
  levels_.Cancel();
  levels_ = engine::CancellationTokenSource::CreateLinkedTokenSource({lifetime_.Token()});
  auto loop = LevelLoop(levels_.Token());
  loop.Forget();
}

engine::Task<void> DevVoiceSdk::LeaveAllChannels() {
  levels_.Cancel();
  if (channels_.empty()) co_return;
  // The leave frame names no channel, so the answer is awaited under the first channel's name;
  // DropChannels then empties the whole map.
  const std::string channel = channels_.begin()->first;
  if (IsConnected()) {
    lastAnswer_.reset();
    auto send = Send(VoicePresenceFrames::Leave());
    co_await send;
    auto answer = WaitFor(VoicePresenceEvent::Kind::Left, channel);
    co_await answer;
  }
  DropChannels();
}

void DevVoiceSdk::DropChannels() {
  levels_.Cancel();
  // The map is emptied before any event is raised, so listeners already see no active channels and
  // a nested call finds nothing to drop. Each channel's participants are reported removed before
  // the channel itself is reported left.
  auto channels = std::move(channels_);
  channels_.clear();
  for (auto& [name, members] : channels) {
    for (const auto& p : members) participantRemoved.Invoke(p);
    channelLeft.Invoke(name);
  }
}

void DevVoiceSdk::SetInputMuted(bool muted) {
  inputMuted_ = muted;
  // Reports the change at once instead of at the next level tick; outside a channel the flag is
  // only kept for the next join.
  SendState();
}

engine::Task<void> DevVoiceSdk::DisableAutoVoiceActivityDetection() { co_return; }
engine::Task<void> DevVoiceSdk::SetVoiceActivityProperties(int, int, int) { co_return; }
engine::Task<void> DevVoiceSdk::SetTransmissionMode(std::string, VoiceTransmissionMode) { co_return; }

std::vector<std::string> DevVoiceSdk::AvailableInputDevices() const {
  if (!levelSource_) return {};
  return {"Microphone"};
}

engine::Task<void> DevVoiceSdk::SetActiveInputDevice(std::string deviceName) {
  activeDevice_ = std::move(deviceName);
  co_return;
}

engine::Task<void> DevVoiceSdk::LevelLoop(engine::CancellationToken ct) {
  try {
    while (true) {
      auto tick = engine::Delay(LevelIntervalMs, ct);
      co_await tick;
      // Runs every tick, but a frame goes out only when something has changed.
      SendState();
    }
  } catch (const engine::OperationCanceledException&) {
  }
}

void DevVoiceSdk::SendState() {
  if (channels_.empty() || !IsConnected()) return;
  double energy = 0;
  if (!inputMuted_ && levelSource_) {
    const double level = levelSource_();
    // std::clamp would let NaN through, so a level that is not finite counts as silence.
    energy = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
  }
  energy = std::round(energy * 100.0) / 100.0;  // levels the server hears change at most in steps of 0.01
  // The rounded level is compared: 0.047 becomes 0.05 and counts as speech, while 0.044 becomes
  // 0.04 and does not.
  const bool speech = energy >= SpeechThreshold;
  for (auto& [name, members] : channels_) {
    for (const auto& p : members) {
      if (p->IsSelf()) {
        p->UpdateMuted(inputMuted_);
        p->UpdateSpeech(speech, energy);
      }
    }
  }
  // Exact comparison of the doubles works because both were rounded to the same steps.
  if (stateSent_ && sentMuted_ == inputMuted_ && sentSpeech_ == speech && sentEnergy_ == energy) return;
  stateSent_ = true;
  sentMuted_ = inputMuted_;
  sentSpeech_ = speech;
  sentEnergy_ = energy;
  auto send = socket_->Send(VoicePresenceFrames::State(inputMuted_, speech, energy));
  send.Forget();
}

void DevVoiceSdk::OnMessage(std::string text) {
  auto event = VoicePresenceFrames::Read(text);
  if (!event) {
    engine::Debug::LogDebug("voice: ignored a frame of {} bytes", text.size());
    return;
  }
  if (event->kind == VoicePresenceEvent::Kind::Joined || event->kind == VoicePresenceEvent::Kind::Left ||
      event->kind == VoicePresenceEvent::Kind::LoginAnswer) {
    lastAnswer_ = *event;
    return;  // applied by the call that waits for it
  }
  if (joining_) {
    // Once the buffer is full the newest events are dropped, so those kept are still an unbroken
    // run in arrival order.
    if (early_.size() < kMaxEarlyNews) early_.push_back(std::move(*event));
    return;
  }
  Apply(*event);
}

void DevVoiceSdk::Apply(const VoicePresenceEvent& event) {
  using Kind = VoicePresenceEvent::Kind;
  if (event.kind == Kind::Joined) {
    auto& members = channels_[event.channel];
    members.clear();
    for (size_t i = 0; i < event.participants.size(); ++i) {
      const auto& state = event.participants[i];
      // The first participant in the answer is taken to be the local user, so the order of that
      // list matters.
      auto p = std::make_shared<VoiceParticipant>(state.id, i == 0);
      p->UpdateMuted(state.muted);
      p->UpdateSpeech(state.speech, state.energy);
      members.push_back(p);
    }
    channelJoined.Invoke(event.channel);
    // Listeners may change the member list while they run; iterating over a copy keeps the loop
    // valid.
    const auto snapshot = members;
    for (const auto& p : snapshot) participantAdded.Invoke(p);
    return;
  }
  auto it = channels_.find(event.channel);
  if (it == channels_.end()) return;
  auto& members = it->second;
  if (event.kind == Kind::Added) {
    // Added and Updated events must carry at least one participant.
    const auto& state = event.participants.front();
    auto p = std::make_shared<VoiceParticipant>(state.id, false);
    p->UpdateMuted(state.muted);
    p->UpdateSpeech(state.speech, state.energy);
    members.push_back(p);
    participantAdded.Invoke(p);
  } else if (event.kind == Kind::Removed) {
    // The local user is never removed by news; its own departure goes through DropChannels.
    auto found = std::find_if(members.begin(), members.end(),
                              [&](const auto& p) { return !p->IsSelf() && p->PlayerId() == event.participantId; });
    if (found == members.end()) return;
    // This copy keeps the participant alive after the erase, so listeners get a valid object and a
    // list that no longer holds it.
    auto p = *found;
    members.erase(found);
    participantRemoved.Invoke(p);
  } else if (event.kind == Kind::Updated) {
    const auto& state = event.participants.front();
    for (const auto& p : members) {
      // The local user's state is set by SendState, so news under the same id does not overwrite
      // it.
      if (!p->IsSelf() && p->PlayerId() == state.id) {
        p->UpdateMuted(state.muted);
        p->UpdateSpeech(state.speech, state.energy);
      }
    }
  }
}

void DevVoiceSdk::OnClosed() {
  // Remembered before the flag is cleared, so loggedOut is raised only if a login had completed,
  // and after the channel events.
  const bool wasLoggedIn = loggedIn_;
  loggedIn_ = false;
  DropChannels();
  if (wasLoggedIn) loggedOut.Invoke();
}

}  // namespace hv
