/*
 * Turns pointer drags into a knob position and a stick value. OnDrag only moves the virtual
 * position; the shown knob and the value follow at the next Step.
 */
#include "Core/Players/Input/InputAxes.h"

#include "engine/Core/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace hv {

void InputAxes::OnCreate() {
  virtualPosition_ = origin;
  visiblePosition_ = origin;
  knob_ = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

void InputAxes::OnUpdate() { Step(static_cast<float>(engine::Time::deltaTime())); }

void InputAxes::Step(float dt) {
  if (!drag_) {
    // The fraction is clamped so that a long frame cannot overshoot: at speed 10, 0.05 s covers
    // half the way, while 1 s would give 10 and is cut to 1.
    virtualPosition_ = engine::Vector2::Lerp(virtualPosition_, origin, std::clamp(returnLerpSpeed * dt, 0.f, 1.f));
  }
  const float radius = static_cast<float>(boundsRadius);
  engine::Vector2 offset = virtualPosition_ - origin;
  // Only the offset is cut, so virtualPosition_ may stay far outside the rim and must be dragged
  // back before the knob moves inward.
  if (offset.magnitude() > radius) offset = offset.normalized() * radius;
  visiblePosition_ = origin + offset;
  if (knob_) knob_->SetAnchoredPosition(visiblePosition_);

  engine::Vector2 v = radius > 0 ? offset / radius : engine::Vector2{};
  if (deadZoneMode == DeadZoneMode::Radial) {
    if (v.magnitude() <= deadZoneDistance) v = {};
  } else {
    if (std::abs(v.x) <= deadZoneDistance) v.x = 0;
    if (std::abs(v.y) <= deadZoneDistance) v.y = 0;
  }
  if (invertHorizontal) v.x = -v.x;
  if (invertVertical) v.y = -v.y;
  value_ = v;
}

void InputAxes::OnDrag(engine::PointerEventData& e) {
  drag_ = true;
  virtualPosition_ = virtualPosition_ + e.delta * 0.5f;
}

void InputAxes::OnDisable() {
  drag_ = false;
  // The stick reads as released at once (not after the glide back), so a disabled
  // joystick never leaves the character walking.
  value_ = {};
}

}  // namespace hv
