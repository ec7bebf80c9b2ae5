/*
 * Feeds the voice displays by subscribing to their sources in OnStart and tying each subscription
 * to the presenter's lifetime. Callbacks fetch the view through its Ref each time, so a missing
 * view just skips the redraw. The services are used unchecked, so Construct must come before
 * OnStart. Only the badge presenter works asynchronously, since its player may not have a role
 * yet.
 */
#include "Core/UI/VoiceChat/VoiceStatePresenters.h"

#include "Base/Settings/SettingsService.h"
#include "Core/UI/VoiceChat/MicMode.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"

#include "engine/Async/Waits.h"

#include <string>

namespace hv {

/* PlayerVCStatePresenter */

void PlayerVCStatePresenter::OnStart() { StartAsync().Forget(); }

engine::Task<void> PlayerVCStatePresenter::StartAsync() {
  // Asked once: if there is no source or no data at this point, the badge is never connected.
  auto user = player_ ? player_() : nullptr;
  if (!user) co_return;
  auto setup = Setup(user);
  co_await setup;
}

// Subscribes before waiting, so that no role or state change during the wait is missed.
engine::Task<bool> PlayerVCStatePresenter::Setup(std::shared_ptr<const IReaderUserData> userData) {
  userData->OnUpdateVoiceRole()
      .Subscribe([this](VoiceRoleType role) {
        if (auto* view = playerVcStateView_.Get()) view->SetVcCanvasAlpha(role);
      })
      .AddTo(this);
  // The callback belongs to the user data's own event, so it holds the data weakly; a strong
  // pointer there could keep the data alive through itself.
  userData->OnUpdateVoiceState()
      .Subscribe([this, weak = std::weak_ptr<const IReaderUserData>(userData)](int32_t state) {
        auto data = weak.lock();
        auto* view = playerVcStateView_.Get();
        if (data && view) view->SetVoiceState(state, data->MicMode());
      })
      .AddTo(this);
  try {
    auto known = engine::WaitUntil([userData] { return userData->VoiceRole() != VoiceRoleType::None; },
                                   DestroyToken());
    // Destroying the presenter cancels the wait. The handler then returns without touching any
    // member.
    co_await known;
  } catch (const engine::OperationCanceledException&) {
    co_return false;
  }
  // Covers a role that was already set before the subscription above.
  if (auto* view = playerVcStateView_.Get()) view->SetVcCanvasAlpha(userData->VoiceRole());
  co_return true;
}

/* VCRoomPresenter */

void VCRoomPresenter::OnStart() {
  auto* voice = voice_;
  if (auto* view = vcRoomView_.Get()) view->SetUserCounter(voice->ChannelMemberCount());
  voice->ChannelMemberCountProperty()
      .Subscribe([this](int32_t count) {
        if (auto* view = vcRoomView_.Get()) view->SetUserCounter(count);
      })
      .AddTo(this);
  voice->RoleProperty()
      .Subscribe([this](const std::string&) {
        if (auto* view = vcRoomView_.Get()) view->SetUserCounter(voice_->ChannelMemberCount());
      })
      .AddTo(this);
}

/* VoiceLevelPresenter */

namespace {

constexpr float kDefaultMicVolume = 0.25f;
// The stored volume times this is the meter's gain: 1 at the default volume.
constexpr float kGainPerVolume = 4.f;

}  // namespace

void VoiceLevelPresenter::OnStart() {
  auto* settings = settings_;
  currentMicMode_ = settings->GetString(SettingsKey::MicMode, "");
  inputMult_ = settings->GetFloat(SettingsKey::MicVolume, kDefaultMicVolume) * kGainPerVolume;
  settings->OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        auto* store = settings_;
        if (e.Key.Is(SettingsKey::MicVolume)) {
          inputMult_ = store->GetFloat(SettingsKey::MicVolume, kDefaultMicVolume) * kGainPerVolume;
        } else if (e.Key.Is(SettingsKey::MicMode)) {
          currentMicMode_ = store->GetString(SettingsKey::MicMode, "");
        }
      })
      .AddTo(this);
  voice_->TalkingVolumeSubject()
      .Subscribe([this](float volume) { OnMicrophoneData(volume); })
      .AddTo(this);
}

// The order matters: a negative reading returns before the mute check, and muting wins over the
// music halving. For example, 51 gives 0.2, a stored volume of 0.5 doubles it to 0.4, and a music
// mode brings it back to 0.2. The level isn't capped here and can exceed 1.
void VoiceLevelPresenter::OnMicrophoneData(float volume) {
  float level = volume / 255.f;
  if (level < 0.f) return;
  level *= inputMult_;
  if (voice_->IsMuted()) {
    level = 0.f;
  } else if (MicMode::IsMusicType(currentMicMode_)) {
    level *= 0.5f;
  }
  if (auto* view = voiceIndicator_.Get()) view->ShowLevel(level);
}

}  // namespace hv
