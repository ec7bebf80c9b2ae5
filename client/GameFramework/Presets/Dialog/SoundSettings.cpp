/*
 * Connects the sound and vibration rows of the settings list to the services behind them. Toggle
 * rows show the opposite of a stored mute flag and write it back inverted, while the vibration row
 * uses its flag as it is. Slider rows read through ReadValue, write through OnValueChanged and
 * refresh when their stored key changes.
 */
#include "GameFramework/Presets/Dialog/SoundSettings.h"

#include "AV/AudioService.h"
#include "AV/AudioSettingsService.h"
#include "AV/VibrationSettingsService.h"
#include "Base/Settings/SettingsService.h"

namespace hv {

void BGMSetting::SetDefaultAsFloat(float) { ShowState(!AudioSettings().GetBGMMute()); }

void BGMSetting::OnToggled(bool isOn) {
  SettingsToggleContent::OnToggled(isOn);
  // Both the playing audio and the stored setting take the flag: a toggle switched on gives mute
  // false in each.
  Audio().SetBGMMute(!isOn);
  AudioSettings().SetBGMMute(!isOn);
}

void SESetting::SetDefault() { ShowState(!AudioSettings().GetSEMute()); }

void SESetting::OnToggled(bool isOn) {
  SettingsToggleContent::OnToggled(isOn);
  AudioSettings().SetSEMute(!isOn);
  Audio().SetSEMute(!isOn);
}

void VibrationSetting::SetDefaultAsBool() {
  ShowState(vibrationSettings_->IsVibrationEnabled());
}

void VibrationSetting::OnToggled(bool isOn) {
  // The selection vibration comes first: switching on is silent, switching off is felt.
  SettingsToggleContent::OnToggled(isOn);
  vibrationSettings_->SetVibrationEnabled(isOn);
}

void VolumeSliderSetting::OnCreated() {
  Refresh();
  if (const auto key = SettingKey()) {
    Settings()
        .OnSettingsValueChangedAsObservable()
        .Subscribe([this, k = *key](const SettingsService::SettingsValueChangedEvent& e) {
          if (e.Key.Is(k)) Refresh();
        })
        .AddTo(this);
  }
}

void VolumeSliderSetting::Refresh() {
  // Set without notifying, so a refresh caused by a stored value does not come back through
  // OnValueChanged and store it again.
  if (auto* s = slider()) s->SetValueWithoutNotify(ReadValue());
}

float BGMVolumeSetting::ReadValue() const { return AudioSettings().GetBGMVolume(); }
// The audio service stores the volume itself: one store per move.
void BGMVolumeSetting::OnValueChanged(float value) { Audio().SetBGMVolume(value); }

float SEVolumeSetting::ReadValue() const { return AudioSettings().GetSEVolume(); }
void SEVolumeSetting::OnValueChanged(float value) { Audio().SetSEVolume(value); }

float VoiceVolumeSetting::ReadValue() const {
  // Two levels of fallback: the user's own volume, then the stored default, then VolumeDefault.
  // With no own volume and a stored default of 0.7, the slider shows 0.7.
  const float fallback = Settings().GetFloat(SettingsKey::DefaultVoiceVolume, VolumeDefault);
  return Settings().GetFloat(SettingsKey::VoiceVolume, fallback);
}
void VoiceVolumeSetting::OnValueChanged(float value) { Settings().SetFloat(SettingsKey::VoiceVolume, value); }

float ScreenVolumeSetting::ReadValue() const {
  const float fallback = Settings().GetFloat(SettingsKey::DefaultScreenVolume, VolumeDefault);
  return Settings().GetFloat(SettingsKey::ScreenVolume, fallback);
}
// Writes the user's key and leaves the default key alone, so the fallback in ReadValue stays
// intact.
void ScreenVolumeSetting::OnValueChanged(float value) { Settings().SetFloat(SettingsKey::ScreenVolume, value); }

}  // namespace hv
