/*
 * Merges slider, pinch and wheel into one value and writes it back to the slider each frame.
 */
#include "Core/UI/Input/ZoomInOut.h"

#include <algorithm>

namespace hv {

// Overshoot is not stored: at 0.9 a delta of 0.3 gives 1, and a following -0.1 gives 0.9.
void ZoomInOut::SetValue(float value) { value_ = std::clamp(value, 0.f, 1.f); }

void ZoomInOut::OnStart() {
  if (!slider_) return;
  slider_->SetValueWithoutNotify(value_);
  slider_->onValueChanged.AddListener([this](float v) { SetValue(v); }).AddTo(this);
}

void ZoomInOut::OnUpdate() {
  if (pinchInOut_ && PinchInOut::IsPinching()) SetValue(value_ + pinchInOut_->DeltaValue());
  if (mouseScroll_) SetValue(value_ + mouseScroll_->DeltaValue());
  if (slider_) slider_->SetValueWithoutNotify(value_);
}

}  // namespace hv
