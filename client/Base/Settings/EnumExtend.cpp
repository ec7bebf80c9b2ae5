/*
 * Maps a settings key to the one C++ type that SettingsService compares with the type a caller
 * asks for. Moving a key to another group makes typed reads under its old type return the default
 * and typed writes do nothing.
 */
#include "Base/Settings/EnumExtend.h"

#include <cstdint>
#include <string>

namespace hv {

std::optional<std::type_index> EnumExtend::GetValueType(SettingsKey key) {
  switch (key) {
    case SettingsKey::VibrationEnabled:
    case SettingsKey::NotificationEnabled:
    case SettingsKey::Agreement:
    case SettingsKey::VoiceEnabled:
    case SettingsKey::NamePlateVisible:
    case SettingsKey::PlayerIconVisible:
    case SettingsKey::AreaInformationVisible:
    case SettingsKey::DebugInformationVisible:
    case SettingsKey::BgmMute:
    case SettingsKey::SeMute:
      return std::type_index(typeid(bool));
    case SettingsKey::BgmVolume:
    case SettingsKey::SeVolume:
    case SettingsKey::VoiceVolume:
    case SettingsKey::ScreenVolume:
    case SettingsKey::MicVolume:
    case SettingsKey::DefaultVoiceVolume:
    case SettingsKey::DefaultScreenVolume:
      return std::type_index(typeid(float));
    case SettingsKey::GDPRStatus:
    case SettingsKey::LatestReviewedVersion:
    case SettingsKey::LatestReviewRequestTime:
    case SettingsKey::PlayerVisibility:
    case SettingsKey::RecommendedPlayerVisibilityLimit:
    case SettingsKey::VsyncCount:
      return std::type_index(typeid(std::int32_t));
    case SettingsKey::Language:
    case SettingsKey::Locale:
    case SettingsKey::MicDevice:
    case SettingsKey::MicMode:
      return std::type_index(typeid(std::string));
    // No declared type means no check in Get and Set: the last write decides what the stored bytes
    // mean, whichever of the four types it used.
    case SettingsKey::ScreenSoundEnabled:
    case SettingsKey::VoiceMute:
    case SettingsKey::ScreenMute:
    case SettingsKey::AllSoundMute:
      return std::nullopt;
  }
  // Reached only by a number cast to SettingsKey that matches no enumerator; it too goes
  // unchecked.
  return std::nullopt;
}

}  // namespace hv
