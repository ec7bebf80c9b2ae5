/*
 * Updates the held state before publishing, so a subscriber reading ButtonValue sees the new
 * state.
 */
#include "Core/Players/Input/InputButton.h"

namespace hv {

void InputButton::OnPointerDown(engine::PointerEventData& e) {
  value_ = true;
  onPointerDown_.OnNext(e);
}

void InputButton::OnPointerUp(engine::PointerEventData& e) {
  value_ = false;
  onPointerUp_.OnNext(e);
}

}  // namespace hv
