/*
 * Turns the voice service's talking volume into the fill of two level meters, using a gain and a
 * mic mode cached from the settings and refreshed when they change.
 */
#include "Core/Views/VoiceChat/VoiceIndicator.h"

#include "Base/Settings/SettingsService.h"
#include "Core/Data/Voice/MicMode.h"
#include "Core/Service/VoiceChat/VoiceChatService.h"

namespace hv {

namespace {

constexpr float kDefaultMicVolume = 0.25f;
// The stored volume times this is the meter's gain: 1 at the default volume.
constexpr float kGainPerVolume = 4.f;

}  // namespace

void VoiceIndicator::OnStart() {
  auto* settings = ServiceLocator::Get<SettingsService>();
  currentMicMode_ = settings->GetString(SettingsKey::MicMode, "");
  inputMult_ = settings->GetFloat(SettingsKey::MicVolume, kDefaultMicVolume) * kGainPerVolume;
  // The event only names the key that changed; the value is read again from the store, with the
  // same default and gain as at the start.
  settings->OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        auto* store = ServiceLocator::Get<SettingsService>();
        if (e.Key.Is(SettingsKey::MicVolume)) {
          inputMult_ = store->GetFloat(SettingsKey::MicVolume, kDefaultMicVolume) * kGainPerVolume;
        } else if (e.Key.Is(SettingsKey::MicMode)) {
          currentMicMode_ = store->GetString(SettingsKey::MicMode, "");
        }
      })
      .AddTo(this);
  ServiceLocator::Get<VoiceChatService>()
      ->TalkingVolumeSubject()
      .Subscribe([this](float volume) { OnMicrophoneData(volume); })
      .AddTo(this);
}

void VoiceIndicator::OnMicrophoneData(float volume) {
  float level = volume / 255.f;
  if (level < 0.f) return;
  level *= inputMult_;
  // Muting wins over the music modes. With a stored volume of 0.5 the gain is 2, so a reading of
  // 102 gives 0.4 * 2 = 0.8, or 0.4 in a music mode and 0 while muted.
  if (ServiceLocator::Get<VoiceChatService>()->IsMuted()) {
    level = 0.f;
  } else if (MicMode::IsMusicType(currentMicMode_)) {
    level *= 0.5f;
  }
  for (auto* meter : {leftMicLevelMeterImage_.Get(), rightMicLevelMeterImage_.Get()}) {
    if (meter) meter->SetFillAmount(level);
  }
}

}  // namespace hv
