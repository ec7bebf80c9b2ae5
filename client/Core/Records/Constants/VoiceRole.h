#pragma once
// VoiceRole: the voice-chat role texts of a channel member and their enumeration.

#include <cstdint>
#include <string_view>

namespace hv {

enum class VoiceRoleType : int32_t { Audience = 0, Host = 1, None = 2147483647 };

class VoiceRole {
 public:
  VoiceRole() = delete;
  static constexpr std::string_view Audience = "audience";
  static constexpr std::string_view Host = "host";

  static VoiceRoleType GetType(std::string_view text) {
    if (text == Audience) return VoiceRoleType::Audience;
    if (text == Host) return VoiceRoleType::Host;
    return VoiceRoleType::None;
  }
  static bool IsHost(VoiceRoleType type) { return type == VoiceRoleType::Host; }
};

}  // namespace hv
