#pragma once
// VoiceSettings: the identifiers of the two voice-chat services as a world's voice
// information names them, and the service each one selects. Plain functions; any thread.

#include <cstdint>
#include <string_view>

namespace hv {

enum class VoiceSDK : int32_t {
  NONE = -1,
  AGORA = 0,
  VIVOX = 1,
};

class VoiceSettings {
 public:
  VoiceSettings() = delete;

  static constexpr std::string_view Agora = "agora";
  static constexpr std::string_view Vivox = "vivox";

  // Exact text; anything else (the empty text too) is NONE.
  static VoiceSDK GetSdk(std::string_view text) {
    if (text == Agora) return VoiceSDK::AGORA;
    if (text == Vivox) return VoiceSDK::VIVOX;
    return VoiceSDK::NONE;
  }
};

}  // namespace hv
