/*
 * Drops the whole click, listeners and sound alike, if several fingers are down at the moment it
 * arrives.
 */
#include "View/UI/SingleClickableButton.h"

#include "AV/ISoundEffectService.h"

#include "engine/Input/Input.h"

namespace hv {

void SingleClickableButton::OnPointerClick(engine::PointerEventData& e) {
  if (engine::Input::touchCount() > 1) return;
  Button::OnPointerClick(e);
  if (enabledSe) ServiceLocator::Get<ISoundEffectService>()->PlayPackageCommonSE(ClickSeId);
}

}  // namespace hv
