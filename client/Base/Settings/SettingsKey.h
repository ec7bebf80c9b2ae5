#pragma once
// SettingsKey: the keys of the settings proper in the settings store; their member
// names and the enumeration's qualified name make the stored key texts, so neither
// may change.

#include "engine/Core/TypeName.h"

#include <cstdint>
#include <string_view>

namespace hv {

enum class SettingsKey : std::int32_t {
  VibrationEnabled = 0,
  NotificationEnabled = 1,
  Agreement = 2,
  VoiceEnabled = 3,
  ScreenSoundEnabled = 4,
  NamePlateVisible = 5,
  PlayerIconVisible = 6,
  AreaInformationVisible = 7,
  DebugInformationVisible = 8,
  BgmMute = 9,
  SeMute = 10,
  VoiceMute = 11,
  ScreenMute = 12,
  AllSoundMute = 13,
  BgmVolume = 14,
  SeVolume = 15,
  VoiceVolume = 16,
  ScreenVolume = 17,
  MicVolume = 18,
  DefaultVoiceVolume = 19,
  DefaultScreenVolume = 20,
  GDPRStatus = 21,
  LatestReviewedVersion = 22,
  LatestReviewRequestTime = 23,
  PlayerVisibility = 24,
  RecommendedPlayerVisibilityLimit = 25,
  VsyncCount = 26,
  Language = 27,
  Locale = 28,
  MicDevice = 29,
  MicMode = 30,
};

// The member's name as written above ("BgmVolume"); empty for a value outside the enumeration.
std::string_view MemberName(SettingsKey key);

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::SettingsKey, "Halvern.Settings.SettingsKey", "SettingsKey")
