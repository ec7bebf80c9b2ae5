#pragma once
// FadeByScreenOrientationUIView: a fader shown only in portrait or only in
// landscape, fading at each change of the screen's orientation.

#include "Core/Services/Widgets/EasyFadeUIView.h"

namespace hv {

class FadeByScreenOrientationUIView : public EasyFadeUIView {
 public:
  FadeByScreenOrientationUIView() = default;
  FadeByScreenOrientationUIView(const FadeByScreenOrientationUIView& other) = default;
  HV_CLONEABLE(FadeByScreenOrientationUIView)

  void SetVisibleInPortrait(bool on) { isVisibleInPortrait_ = on; }
  void SetVisibleInLandscape(bool on) { isVisibleInLandscape_ = on; }
  void SetDuration(float seconds) { duration_ = seconds; }

 protected:
  void OnUpdate() override;

 private:
  bool isVisibleInPortrait_ = true;
  bool isVisibleInLandscape_ = true;
  float duration_ = 0.f;
  // Starts hidden, so a view wanted visible fades in on its first frame.
  bool isCurrentVisible_ = false;
};

}  // namespace hv
