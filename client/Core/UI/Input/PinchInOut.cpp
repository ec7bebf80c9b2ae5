/*
 * Compares the distance of the first two touches with their distance when the pinch began. The two
 * origins last from frame to frame and are cleared when fewer than two touches remain.
 */
#include "Core/UI/Input/PinchInOut.h"

#include "engine/Input/Input.h"

namespace hv {

bool PinchInOut::IsPinching() { return engine::Input::touchCount() > 1; }

void PinchInOut::OnUpdate() {
  deltaValue_ = 0.f;
  if (!IsPinching()) {
    originPositionA_ = Unset;
    originPositionB_ = Unset;
    value_ = 1.f;
    return;
  }
  const engine::Touch t0 = engine::Input::GetTouch(0);
  const engine::Touch t1 = engine::Input::GetTouch(1);
  // In a pinch's first frame origins and touches coincide, so the ratio is 1 and the delta 0.
  // Origins 100 px apart and fingers now at 150 px give 1.5.
  if (originPositionA_.x < 0.f) originPositionA_ = t0.position;
  if (originPositionB_.x < 0.f) originPositionB_ = t1.position;
  const float d0 = engine::Vector2::Distance(originPositionA_, originPositionB_);
  // This also keeps the divisor below at 1 or more.
  if (d0 < 1.f) {
    // Fingers that began on one spot give no spread: begin the pinch again next frame.
    originPositionA_ = Unset;
    originPositionB_ = Unset;
    return;
  }
  const float next = engine::Vector2::Distance(t0.position, t1.position) / d0;
  deltaValue_ = next - value_;
  value_ = next;
}

}  // namespace hv
