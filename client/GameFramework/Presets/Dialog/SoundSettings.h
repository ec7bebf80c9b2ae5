#pragma once
// The sound and vibration rows of the settings list. Music and effect rows act on the
// audio services at once; the voice and screen volume rows only store their value (the
// voice chat and the video players read it); vibration acts on its settings service.
// Slider rows follow the store: another part of the app changing the value moves the
// slider without storing anything again.

#include "GameFramework/Presets/Dialog/SettingsCellContent.h"

#include "engine/Reactive/Disposable.h"

namespace hv {

class BGMSetting : public SettingsToggleContent {
 public:
  static constexpr float VolumeDefault = 1.0f;
  std::string EntryKey() const override { return "BGM"; }
  void SetDefault() override { SetDefaultAsFloat(VolumeDefault); }
  // Shows the mute flag; the value passed is not used.
  void SetDefaultAsFloat(float defaultValue) override;
  void OnToggled(bool isOn) override;
};

class SESetting : public SettingsToggleContent {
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
  std::string EntryKey() const override { return "Vibrate"; }
  void SetDefaultAsBool() override;
  void OnToggled(bool isOn) override;
};

// A volume slider: shows the stored value without an event and again on every change
// of its key; a move performs the row's store and publishes nothing.
class VolumeSliderSetting : public SettingsSliderContent {
 protected:
  void OnCreated() override;
  virtual float ReadValue() const = 0;
  void Refresh();
};

class BGMVolumeSetting : public VolumeSliderSetting {
 public:
  std::string EntryKey() const override { return "BGMVolume"; }
  std::optional<SettingsKey> SettingKey() const override { return SettingsKey::BgmVolume; }
  void OnValueChanged(float value) override;

 protected:
  float ReadValue() const override;
};

class SEVolumeSetting : public VolumeSliderSetting {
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
