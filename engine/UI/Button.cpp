/*
 * Turns a pointer click into onClick, unless the button is disabled or not interactable.
 */
#include "engine/UI/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
