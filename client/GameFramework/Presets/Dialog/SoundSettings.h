#pragma once
// The sound and vibration rows of the settings list. Music and effect rows act on the
// audio services at once; the voice and screen volume rows only store their value (the
// voice chat and the video players read it); vibration acts on its settings service.
// Slider rows follow the store: another part of the app changing the value moves the
// slider without storing anything again.

#include "GameFramework/Presets/Dialog/SettingsCellContent.h"

#include "AV/AudioService.h"
#include "AV/AudioSettingsService.h"
#include "AV/VibrationSettingsService.h"

#include "engine/Reactive/Disposable.h"

namespace hv {

// A toggle or slider row that acts on the audio services.
template <class Kind>
class AudioRow : public Kind {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<IVibrationService>, AppService<DialogService>,
            AppService<AudioSettingsService>, AppService<AudioService>)
  void Construct(SettingsService* settings, IVibrationService* vibration, DialogService* dialogs,
                 AudioSettingsService* audioSettings, AudioService* audio) {
    this->ConstructRow(settings, vibration, dialogs);
    audioSettings_ = audioSettings;
    audio_ = audio;
  }

 protected:
  AudioSettingsService& AudioSettings() const { return *audioSettings_; }
  AudioService& Audio() const { return *audio_; }

 private:
  AudioSettingsService* audioSettings_ = nullptr;
  AudioService* audio_ = nullptr;
};

class BGMSetting : public AudioRow<SettingsToggleContent> {
 public:
  static constexpr float VolumeDefault = 1.0f;
  std::string EntryKey() const override { return "BGM"; }
  void SetDefault() override { SetDefaultAsFloat(VolumeDefault); }
  // Shows the mute flag; the value passed is not used.
  void SetDefaultAsFloat(float defaultValue) override;
  void OnToggled(bool isOn) override;
};

class SESetting : public AudioRow<SettingsToggleContent> {
 public:
  std::string EntryKey() const override { return "SE"; }
  void SetDefault() override;
  void OnToggled(bool isOn) override;
};

// Listed by no app: reads its float key as on/off (default on) and applies nothing.
class VoiceSetting : public SettingsToggleContent {
 public:
  std::string EntryKey() const override { return "Voice"; }
  std::optional<SettingsKey> SettingKey() const override { return SettingsKey::VoiceVolume; }
};

class VibrationSetting : public SettingsToggleContent {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<IVibrationService>, AppService<DialogService>,
            AppService<VibrationSettingsService>)
  void Construct(SettingsService* settings, IVibrationService* vibration, DialogService* dialogs,
                 VibrationSettingsService* vibrationSettings) {
    ConstructRow(settings, vibration, dialogs);
    vibrationSettings_ = vibrationSettings;
  }
  std::string EntryKey() const override { return "Vibrate"; }
  void SetDefaultAsBool() override;
  void OnToggled(bool isOn) override;

 private:
  VibrationSettingsService* vibrationSettings_ = nullptr;
};

// A volume slider: shows the stored value without an event and again on every change
// of its key; a move performs the row's store and publishes nothing.
class VolumeSliderSetting : public SettingsSliderContent {
 protected:
  void OnCreated() override;
  virtual float ReadValue() const = 0;
  void Refresh();
};

class BGMVolumeSetting : public AudioRow<VolumeSliderSetting> {
 public:
  std::string EntryKey() const override { return "BGMVolume"; }
  std::optional<SettingsKey> SettingKey() const override { return SettingsKey::BgmVolume; }
  void OnValueChanged(float value) override;

 protected:
  float ReadValue() const override;
};

class SEVolumeSetting : public AudioRow<VolumeSliderSetting> {
 public:
  std::string EntryKey() const override { return "SEVolume"; }
  std::optional<SettingsKey> SettingKey() const override { return SettingsKey::SeVolume; }
  void OnValueChanged(float value) override;

 protected:
  float ReadValue() const override;
};

class VoiceVolumeSetting : public VolumeSliderSetting {
 public:
  static constexpr float VolumeDefault = 1.0f;
  std::string EntryKey() const override { return "VoiceVolume"; }
  std::optional<SettingsKey> SettingKey() const override { return SettingsKey::VoiceVolume; }
  void OnValueChanged(float value) override;

 protected:
  float ReadValue() const override;
};

class ScreenVolumeSetting : public VolumeSliderSetting {
 public:
  static constexpr float VolumeDefault = 1.0f;
  std::string EntryKey() const override { return "ScreenVolume"; }
  std::optional<SettingsKey> SettingKey() const override { return SettingsKey::ScreenVolume; }
  void OnValueChanged(float value) override;

 protected:
  float ReadValue() const override;
};

}  // namespace hv
