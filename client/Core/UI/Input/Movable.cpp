/*
 * Turns the primary pointer's position into a drag offset and its change per frame, with value_
 * doubling as the mark of an interrupted drag.
 */
#include "Core/UI/Input/Movable.h"

#include "engine/Input/Input.h"

namespace hv {

void Movable::Step() {
  deltaValue_ = engine::Vector2::Zero();
  if (engine::Input::touchCount() >= 2) {
    value_ = PinchMarker;
    return;
  }
  const engine::Pointer pointer = engine::Input::primaryPointer();
  if (pointer.button.down) {
    Restart(pointer.position);
    return;
  }
  // After a release value_ keeps the last offset while the delta is zero.
  if (!pointer.button.held) return;
  if (value_ == PinchMarker) {
    Restart(pointer.position);
    return;
  }
  // For a press at x 100 with the pointer at 130 last frame and 150 now, value_ becomes 50 and the
  // delta 20.
  const engine::Vector2 next = pointer.position - originalPosition_;
  deltaValue_ = next - value_;
  value_ = next;
}

void Movable::Restart(engine::Vector2 position) {
  originalPosition_ = position;
  value_ = engine::Vector2::Zero();
}

}  // namespace hv
