/*
 * Dispatches each voice operation on the provider type that Init reads from the current world;
 * with no provider, only the local state moves. JoinChannel waits until Init has filled the
 * channel information, sets Vivox up on demand, applies the role and then joins, while Agora is
 * set up separately through InitAgora. Provider events come in through SubscribeProvider and go
 * out through the service's own subjects and properties, so listeners need not know which provider
 * speaks. The spatial service is configured by Init and calls back into the voice service to set a
 * remote voice's volume by distance.
 */
#include "Core/UI/VoiceChat/VoiceChatService.h"

#include "AV/VibrationService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/UI/VoiceChat/VoiceChatModel.h"
#include "Core/Records/User/UserData.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/UI/VoiceChat/AgoraService.h"
#include "Core/UI/VoiceChat/IVoicePermissions.h"
#include "Core/UI/VoiceChat/OvraVivoxService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <charconv>
#include <memory>
#include <vector>

namespace hv {

// With no default label, a compiler can warn when a new provider is left out of the switch. A
// value outside the enumeration falls through to "NONE".
std::string_view VoiceSdkName(VoiceSDK sdk) {
  switch (sdk) {
    case VoiceSDK::AGORA:
      return "AGORA";
    case VoiceSDK::VIVOX:
      return "VIVOX";
    case VoiceSDK::NONE:
      break;
  }
  return "NONE";
}

VoiceChatService::VoiceChatService(SettingsService* settings, SpatialAudioService* spatial, AgoraService* agora,
                                   OvraVivoxService* vivox, IVoicePermissions* permissions,
                                   VibrationService* vibration, VoiceChatModel* model)
    : settings_(settings),
      spatial_(spatial),
      agora_(agora),
      vivox_(vivox),
      permissions_(permissions),
      vibration_(vibration),
      model_(model) {}
VoiceChatService::~VoiceChatService() { Dispose(); }

// Cancelling lifetime_ ends the mute changes and permission waits that carry its token. Dropping
// the subscriptions keeps provider streams from calling lambdas that hold a bare this.
void VoiceChatService::Dispose() {
  lifetime_.Cancel();
  subscriptions_.Dispose();
}

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The Agora provider's channel id: an unsigned 32-bit decimal number, nothing else.
uint32_t ParseOnetimeUserId(const std::string& text) {
  uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit and reports success for what came before, so the end
  // check is what refuses "12a". "4294967296" fails through ec as out of range, and "-1" does too,
  // because an unsigned target takes no minus sign.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    throw engine::FormatException("VoiceChatService: OnetimeUserId '" + text + "' is no unsigned 32-bit number");
  }
  return value;
}

}  // namespace

std::string VoiceChatService::StoredMicMode() const { return settings_->GetString(SettingsKey::MicMode, "Default"); }

// Tests the Ref at each use, so a provider destroyed meanwhile gives an exception instead of a
// dead pointer.
AgoraService& VoiceChatService::Agora() const {
  if (!agora_) throw engine::InvalidOperationException("VoiceChatService: the Agora provider was destroyed");
  return *agora_;
}

OvraVivoxService& VoiceChatService::Vivox() const {
  if (!vivox_) throw engine::InvalidOperationException("VoiceChatService: the Vivox provider was destroyed");
  return *vivox_;
}

/* LIFECYCLE */

void VoiceChatService::Init() {
  engine::Debug::Log("VoiceChatService: Init");
  const auto world = AreaInformationService::CurrentWorldInfo();
  // A null world and a world without the voice part both end in an empty record, whose fields read
  // as false, 0 and empty text. The spatial service is therefore reset to "off" as well, rather
  // than keeping the previous world's values.
  const proto::VoiceInfo voice = world && world->has_voice() ? world->voice() : proto::VoiceInfo();
  spatial_->Initialize(voice.isspatial(), static_cast<float>(voice.audibledistance()));
  sdkType_ = VoiceSettings::GetSdk(voice.sdk());
  // Filling this optional is what releases a waiting JoinChannel. Init never suspends, so on the
  // main thread no join can see it half done. Token and user name stay empty.
  voiceChannelInfo_.emplace("", voice.channelname(), "", voice.userid(), voice.isspatial(), voice.role());
}

void VoiceChatService::InitAgora() {
  engine::Debug::Log("VoiceChatService: InitAgora");
  auto* agora = &Agora();
  // The desktop build has no Agora project, so its application id is empty.
  agora->Init(std::string());
  // Guards the subscriptions only: a repeated call runs the provider's Init again, but a second
  // subscription would relay each event twice.
  if (!agoraInitialized_) {
    agoraInitialized_ = true;
    SubscribeProvider(agora->OnChangeMemberCountObservable(), agora->OnTalkingObservable(),
                      agora->TalkingVolumeObservable());
  }
  CommonInit();
}

void VoiceChatService::InitModel() { model_->Init(*this); }

engine::Task<void> VoiceChatService::InitVivox() {
  engine::Debug::Log("VoiceChatService: InitVivox");
  auto* vivox = &Vivox();
  if (vivox->IsInitialized()) co_return;
  // Routed by sdkType_, so it reaches Vivox because JoinChannel comes here only for that type.
  ChangeAudioProfile(StoredMicMode());
  auto init = vivox->Init();
  co_await init;
  // Two overlapping joins can both pass the IsInitialized check before either finishes its await;
  // this flag still lets only one of them subscribe.
  if (!vivoxSubscribed_) {
    vivoxSubscribed_ = true;
    SubscribeProvider(vivox->OnChangeMemberCountObservable(), vivox->OnTalkingObservable(),
                      vivox->TalkingVolumeObservable());
  }
  CommonInit();
}

// Both providers feed the same sinks, so whichever one emits drives the same properties and
// subjects.
void VoiceChatService::SubscribeProvider(engine::Observable<int32_t> memberCount, engine::Observable<bool> talking,
                                         engine::Observable<float> talkingVolume) {
  subscriptions_.Add(memberCount.Subscribe([this](int32_t count) { OnChangeMemberCount(count); }));
  subscriptions_.Add(talking.Subscribe([this](bool isTalking) { OnTalkingLocalUser(isTalking); }));
  subscriptions_.Add(talkingVolume.Subscribe([this](float volume) { talkingVolume_.OnNext(volume); }));
}

// isMuted_ is constructed as false, so this makes a newly set-up provider read as muted until
// SetMutedAsync stores the provider's own answer.
void VoiceChatService::CommonInit() { isMuted_.SetValue(true); }

/* CHANNEL */

engine::Task<void> VoiceChatService::JoinChannel(engine::CancellationToken ct) {
  // Only the wait sits inside the try. A cancellation during the provider's join, further down,
  // does reach the caller as an exception.
  try {
    auto ready = engine::WaitWhile([this] { return !voiceChannelInfo_.has_value(); }, ct);
    co_await ready;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  engine::Debug::Log("VoiceChatService: JoinChannel");
  // Read once, before the Vivox set-up can suspend, so that both provider branches below agree
  // even if Init runs meanwhile.
  const VoiceSDK sdk = sdkType_;
  if (sdk == VoiceSDK::VIVOX) {
    auto init = InitVivox();
    co_await init;
  }
  // A copy, because a later Init destroys and rebuilds the stored object while the provider's join
  // may still be suspended.
  const VoiceChannelInfo info = *voiceChannelInfo_;
  ChangeRole(info.Role());
  if (sdk == VoiceSDK::AGORA) {
    // Parsed before the provider's join starts, so a malformed id ends here with a
    // FormatException.
    const uint32_t uid = ParseOnetimeUserId(info.OnetimeUserId());
    auto join = Agora().JoinChannel(info.Token(), info.ChannelName(), uid, info.UserName(),
                                                                 info.Role(), StoredMicMode(), info.IsSpatial(), ct);
    co_await join;
  } else if (sdk == VoiceSDK::VIVOX) {
    // Vivox is given Default whatever mode the settings hold; Agora gets the stored one.
    auto join = Vivox().JoinChannel(info.ChannelName(), info.UserName(),
                                                                     MicMode::Type::Default);
    co_await join;
  }
  // Reached when the provider's join did not throw, or when there is no provider. The 1 stands for
  // the local user until the provider's own count replaces it.
  memberCount_.SetValue(1);
}

engine::Task<void> VoiceChatService::LeaveChannel(bool isPaused) {
  engine::Debug::Log("VoiceChatService: LeaveChannel");
  if (sdkType_ == VoiceSDK::VIVOX) {
    auto leave = Vivox().LeaveChannel(isPaused);
    co_await leave;
  } else if (sdkType_ == VoiceSDK::AGORA) {
    // Agora gets false whatever isPaused says; only Vivox tells a pause from a full leave.
    auto leave = Agora().LeaveChannel(false);
    co_await leave;
  }
  // Runs after the provider has left, so a leave that throws keeps both values as they were.
  memberCount_.SetValue(0);
  isMuted_.SetValue(true);
}

/* MICROPHONE */

engine::Task<void> VoiceChatService::RequestMicPermission() {
  engine::Debug::Log("VoiceChatService: RequestMicPermission");
  // The microphone, and Bluetooth connect for a headset's microphone: nothing else.
  std::vector<engine::Task<void>> requests;
  // Both requests are gathered before the wait, so the second is asked without waiting for the
  // first one's answer.
  requests.push_back(RequestPermission(IVoicePermissions::RecordAudio, lifetime_.Token()));
  requests.push_back(RequestPermission(IVoicePermissions::BluetoothConnect, lifetime_.Token()));
  auto all = engine::WhenAll(std::move(requests));
  co_await all;
}

engine::Task<void> VoiceChatService::RequestPermission(std::string permission, engine::CancellationToken ct) {
  auto* permissions = permissions_;
  if (permissions->HasPermission(permission)) co_return;
  // Shared by the callback and the wait: the answer may arrive after a cancellation has ended this
  // coroutine, when a local flag would be gone.
  auto answered = std::make_shared<bool>(false);
  permissions->RequestPermission(permission, [answered](PermissionAnswer) { *answered = true; });
  auto wait = engine::WaitUntil([answered] { return *answered; }, ct);
  co_await wait;
}

bool VoiceChatService::HasMicPermission() const {
  engine::Debug::Log("VoiceChatService: HasMicPermission");
  return permissions_->HasPermission(IVoicePermissions::RecordAudio);
}

void VoiceChatService::SetMuted(bool enabled) {
  auto run = SetMutedAsync(enabled, lifetime_.Token());
  // The lambda object dies with this statement while its coroutine may run on. It therefore
  // captures nothing and takes the task as a parameter, which lives in the coroutine's frame.
  auto logged = [](engine::Task<void> task) -> engine::Task<void> {
    try {
      co_await task;
    } catch (const engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
      engine::Debug::LogError("VoiceChatService: SetMuted failed: {}", e.what());
    }
  }(std::move(run));
  logged.Forget();
}

engine::Task<void> VoiceChatService::SetMutedAsync(bool enabled, engine::CancellationToken ct) {
  engine::Debug::Log("VoiceChatService: SetMuted SdkType = {}, enabled = {}", VoiceSdkName(sdkType_),
                     TrueFalse(enabled));
  if (!enabled) {
    auto permission = RequestMicPermission();
    co_await permission;
  }
  if (sdkType_ == VoiceSDK::AGORA) {
    auto* agora = &Agora();
    agora->SetMuted(enabled);
    // Publishes what the provider reports, not what was requested.
    isMuted_.SetValue(agora->IsMuted());
  } else if (sdkType_ == VoiceSDK::VIVOX) {
    auto* vivox = &Vivox();
    auto applied = vivox->SetMuted(enabled, false);
    // False means the provider refused, as Vivox does during a rejoin; the muted property, the
    // haptics setting and the counter then stay untouched.
    if (!(co_await applied)) co_return;
    isMuted_.SetValue(vivox->IsMuted());
    engine::Debug::Log("VoiceChatService SetMuted: enabled={}, ServiceLocator.Get<OvraVivoxService>().IsMuted={}",
                       TrueFalse(enabled), TrueFalse(vivox->IsMuted()));
  }
  // Also reached without a provider. The token stops the step if the service is disposed during
  // this frame, before vibration_ is used.
  auto frame = engine::NextFrame(ct);
  co_await frame;
  vibration_->SetAllowHapticsAndSystemSoundsDuringRecording(true);
  ++hapticsCalls_;
}

void VoiceChatService::SetInputVolume(float volume) {
  engine::Debug::Log("VoiceChatService: SetInputVolume");
  if (sdkType_ == VoiceSDK::AGORA) Agora().SetInputVolume(volume);
  if (sdkType_ == VoiceSDK::VIVOX) Vivox().SetInputVolume(volume);
}

void VoiceChatService::SetOutputVolume(float volume) {
  engine::Debug::Log("VoiceChatService: SetOutputVolume");
  if (sdkType_ == VoiceSDK::AGORA) Agora().SetOutputVolume(volume);
  if (sdkType_ == VoiceSDK::VIVOX) Vivox().SetOutputVolume(volume);
}

// Carries both identities because Agora finds a remote user by number and Vivox by authentication
// id.
void VoiceChatService::SetOtherUserOutputVolume(float volume, uint32_t remoteUid, std::string remoteAuthID) {
  if (sdkType_ == VoiceSDK::AGORA) Agora().SetUserOutputVolume(volume, remoteUid);
  if (sdkType_ == VoiceSDK::VIVOX) {
    Vivox().SetUserOutputVolume(volume, std::move(remoteAuthID));
  }
}

engine::Task<void> VoiceChatService::SetOtherPlayerVoiceMute(bool mute) {
  engine::Debug::Log("VoiceChatService: SetOtherPlayerVoiceMute SdkType={}, mute={}", VoiceSdkName(sdkType_),
                     TrueFalse(mute));
  if (sdkType_ == VoiceSDK::AGORA) Agora().SetOtherPlayerVoiceMute(mute);
  if (sdkType_ == VoiceSDK::VIVOX) Vivox().SetOtherPlayerVoiceMute(mute);
  co_return;
}

void VoiceChatService::ChangeRole(std::string role) {
  engine::Debug::Log("VoiceChatService: ChangeRole {}", role);
  // role_ is empty until the first call, so even an empty string then counts as a change and is
  // published. Agora is told below even when the role is the same.
  if (role_ != role) {
    role_ = role;
    roleSubject_.OnNext(role);
  }
  if (sdkType_ == VoiceSDK::AGORA) Agora().ChangeRole(std::move(role));
}

void VoiceChatService::ChangeAudioProfile(std::string audioProfile) {
  engine::Debug::Log("VoiceChatService: ChangeAudioProfile SdkType={}, audioProfile={}", VoiceSdkName(sdkType_),
                     audioProfile);
  if (sdkType_ == VoiceSDK::AGORA) Agora().ChangeAudioProfile(audioProfile);
  if (sdkType_ == VoiceSDK::VIVOX) Vivox().ChangeAudioProfile(MicMode::ToEnum(audioProfile));
}

void VoiceChatService::SetInputDevice(std::string deviceName) {
  engine::Debug::Log("VoiceChatService: SetInputDevice deviceName={}, SdkType={}", deviceName, VoiceSdkName(sdkType_));
  if (deviceName.empty()) return;
  if (sdkType_ == VoiceSDK::AGORA) Agora().SetInputDevice(deviceName);
  if (sdkType_ == VoiceSDK::VIVOX) Vivox().SetInputDevice(deviceName);
}

void VoiceChatService::OnChangeMemberCount(int32_t count) {
  engine::Debug::Log("VoiceChatService: OnChangeMemberCount count={}", count);
  memberCount_.SetValue(count);
}

void VoiceChatService::OnTalkingLocalUser(bool isTalking) { onTalkingLocal_.OnNext(isTalking); }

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

float SpatialAudioService::VolumeAt(float distance, float audibleDistance) {
  // Without this guard 0 / 0 would give NaN. A positive distance over an audible distance of 0
  // still gives minus infinity; 5 over 10 gives 0.5.
  if (audibleDistance == 0.f && distance == 0.f) return 0.f;
  return 1.f - distance / audibleDistance;
}

void SpatialAudioService::SetOnlinePlayerSpatialVolume(const IReaderUserData& player, float distance) {
  if (!isInitialized_ || !isSpatialAudioEnabled_) return;
  // Only -1 falls back to the world's distance. A custom 0 is a real setting that silences the
  // player: the volume is 0 at distance 0 and negative beyond it.
  const float audible = player.CustomAudibleDistance() != -1 ? static_cast<float>(player.CustomAudibleDistance())
                                                             : audibleDistance_;
  ServiceLocator::Get<VoiceChatService>()->SetOtherUserOutputVolume(VolumeAt(distance, audible), player.UID(),
                                                                    player.AuthID());
}

}  // namespace hv
