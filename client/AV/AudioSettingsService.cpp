/*
 * Keeps the audio volumes and mutes in the preference store and mirrors each change into the
 * settings store. Reads use the preferences alone, so a value changed only in the settings store
 * is not seen here.
 */
#include "AV/AudioSettingsService.h"

#include "Base/Settings/SettingsService.h"

#include "engine/Storage/Preferences.h"

#include <optional>

namespace hv {

namespace {
engine::Preferences& Prefs() { return engine::Preferences::Default(); }
}  // namespace

float AudioSettingsService::GetDefaultBGMVolume() { return Prefs().GetFloat(BgmDefaultKey, 1.f); }
float AudioSettingsService::GetDefaultSEVolume() { return Prefs().GetFloat(SeDefaultKey, 1.f); }

// The default counts only while no volume is stored. With a default of 0.7 and no stored volume
// this returns 0.7; after SetBGMVolume(0.4) it returns 0.4, whatever the default becomes.
float AudioSettingsService::GetBGMVolume() { return Prefs().GetFloat(BgmKey, GetDefaultBGMVolume()); }
float AudioSettingsService::GetSEVolume() { return Prefs().GetFloat(SeKey, GetDefaultSEVolume()); }
bool AudioSettingsService::GetBGMMute() { return Prefs().GetInt(BgmMuteKey, 0) != 0; }
bool AudioSettingsService::GetSEMute() { return Prefs().GetInt(SeMuteKey, 0) != 0; }

void AudioSettingsService::SetBGMVolume(float volume) {
  Prefs().SetFloat(BgmKey, volume);
  settings_->Set<float>(SettingsKey::BgmVolume, volume, std::nullopt);
}

void AudioSettingsService::SetSeVolume(float volume) {
  Prefs().SetFloat(SeKey, volume);
  settings_->Set<float>(SettingsKey::SeVolume, volume, std::nullopt);
}

void AudioSettingsService::SetBGMMute(bool mute) {
  // Stored as an integer, 1 or 0, to match the integer read in GetBGMMute.
  Prefs().SetInt(BgmMuteKey, mute ? 1 : 0);
  settings_->SetBool(SettingsKey::BgmMute, mute);
}

void AudioSettingsService::SetSEMute(bool mute) {
  Prefs().SetInt(SeMuteKey, mute ? 1 : 0);
  settings_->SetBool(SettingsKey::SeMute, mute);
}

// Defaults go to the preferences only and are not mirrored.
void AudioSettingsService::SetDefaultBGMVolume(float volume) { Prefs().SetFloat(BgmDefaultKey, volume); }
void AudioSettingsService::SetDefaultSEVolume(float volume) { Prefs().SetFloat(SeDefaultKey, volume); }

}  // namespace hv
