#pragma once
// AvatarSettings: the two quality texts of user-uploaded avatars and their enumeration.

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

enum class AvatarQuality : int32_t {
  None = -1,
  Low = 0,
  High = 1,
};

class AvatarSettings {
 public:
  AvatarSettings() = delete;

  static constexpr std::string_view LowQuality = "v1/low";
  static constexpr std::string_view HighQuality = "v1/high";

  // Any other text (the empty one too) is None.
  static AvatarQuality GetQuality(std::string_view quality);
  // "Invalid_Quality" for None and values outside the enumeration.
  static std::string GetQualityString(AvatarQuality quality);
};

}  // namespace hv
