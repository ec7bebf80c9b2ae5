/*
 * Fills both microphone meters to one level, skipping a meter that is unset.
 */
#include "Core/UI/VoiceChat/VoiceIndicator.h"

namespace hv {

void VoiceIndicator::ShowLevel(float level) {
  for (auto* meter : {leftMicLevelMeterImage_.Get(), rightMicLevelMeterImage_.Get()}) {
    if (meter) meter->SetFillAmount(level);
  }
}

}  // namespace hv
