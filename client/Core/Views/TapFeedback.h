#pragma once
// TapFeedback: the standard tap feedback of the app's controls — a light vibration
// and the tap sound — until the audio-visual player service takes it over.

#include <cstdint>

namespace hv {

class TapFeedback {
 public:
  static constexpr int32_t SeUiTap01 = 57;
  static void Play();
};

}  // namespace hv
