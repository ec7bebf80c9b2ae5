/*
 * Turns a settings key into the member name that goes into its stored key text, by using the key's
 * number as an index.
 */
#include "Base/Settings/SettingsKey.h"

#include <array>

namespace hv {

std::string_view MemberName(SettingsKey key) {
  // The order must follow the enumerators' numbers: BgmVolume is 14, so its name stands at index
  // 14.
  static constexpr std::array<std::string_view, 31> kNames = {
      "VibrationEnabled",
      "NotificationEnabled",
      "Agreement",
      "VoiceEnabled",
      "ScreenSoundEnabled",
      "NamePlateVisible",
      "PlayerIconVisible",
      "AreaInformationVisible",
      "DebugInformationVisible",
      "BgmMute",
      "SeMute",
      "VoiceMute",
      "ScreenMute",
      "AllSoundMute",
      "BgmVolume",
      "SeVolume",
      "VoiceVolume",
      "ScreenVolume",
      "MicVolume",
      "DefaultVoiceVolume",
      "DefaultScreenVolume",
      "GDPRStatus",
      "LatestReviewedVersion",
      "LatestReviewRequestTime",
      "PlayerVisibility",
      "RecommendedPlayerVisibilityLimit",
      "VsyncCount",
      "Language",
      "Locale",
      "MicDevice",
      "MicMode",
  };
  const auto i = static_cast<std::size_t>(key);
  // A negative number becomes a huge unsigned index, so this one comparison rejects both ends.
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace hv
