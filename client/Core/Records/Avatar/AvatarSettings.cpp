/*
 * Maps quality texts to enumeration values and back by exact comparison, without throwing for
 * unknown input.
 */
#include "Core/Records/Avatar/AvatarSettings.h"

namespace hv {

AvatarQuality AvatarSettings::GetQuality(std::string_view quality) {
  if (quality == LowQuality) return AvatarQuality::Low;
  if (quality == HighQuality) return AvatarQuality::High;
  return AvatarQuality::None;
}

std::string AvatarSettings::GetQualityString(AvatarQuality quality) {
  switch (quality) {
    case AvatarQuality::Low:
      return std::string(LowQuality);
    case AvatarQuality::High:
      return std::string(HighQuality);
    default:
      // GetQuality reads this text as None, so None survives a round trip.
      return "Invalid_Quality";
  }
}

}  // namespace hv
