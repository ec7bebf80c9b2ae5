#pragma once
// TapFeedback: the standard tap feedback of the app's controls — a light vibration
// and the tap sound. A tap sounds once: every button of the dialog templates plays the
// tap sound at its clicks (ButtonTapSound), and a handler of the same click that gives
// the feedback as well (a view's own tap, AVPlayerService::Tap) adds its vibration only.
//
//   hv::TapFeedback::Play();

#include <cstdint>

namespace hv {

class TapFeedback {
 public:
  static constexpr int32_t SeUiTap01 = 57;
  static void Play();
  // The sound alone, unless the click being sent has played it already.
  static void PlaySound();
};

}  // namespace hv
