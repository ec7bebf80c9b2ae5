#pragma once
// VoiceChannelNotice: the fader of the notice that nobody is in the voice channel yet.
// A type of its own, so that the voice scope tells it from the other fades of the HUD.

#include "Core/Services/Widgets/EasyFadeUIView.h"

namespace hv {

class VoiceChannelNotice : public EasyFadeUIView {
 public:
  VoiceChannelNotice() = default;
  VoiceChannelNotice(const VoiceChannelNotice& other) = default;
  HV_CLONEABLE(VoiceChannelNotice)
};

}  // namespace hv
