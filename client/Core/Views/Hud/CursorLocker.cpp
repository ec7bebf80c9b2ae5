/*
 * Locks and frees the mouse pointer according to the input style. The style has to arrive through
 * Initialize before OnStart runs, because the start-up lock is decided there once; until then the
 * locker counts as Mobile.
 */
#include "Core/Views/Hud/CursorLocker.h"

#include "Base/ServiceLocator.h"
#include "Core/Repositories/InputSettings/InputSettingsRepository.h"

#include "engine/Input/Input.h"

#include <stdexcept>

namespace hv::hud {

void CursorLocker::OnStart() {
  if (cursorLockButton_) cursorLockButton_->onClick.AddListener([this] { OnClickMouseLockButton(); }).AddTo(this);
  if (IsUsingUI()) {
    // Only the button's image is disabled; the click listener stays, which is why
    // OnClickMouseLockButton checks the style again.
    SetButtonActiveState(false);
    return;
  }
  SetMouseLockState(true);
}

void CursorLocker::OnUpdate() {
  if (!IsUsingUI() && engine::Input::GetKeyDown(engine::Key::Escape)) SetMouseLockState(false);
}

void CursorLocker::OnClickMouseLockButton() {
  if (!IsUsingUI()) SetMouseLockState(true);
}

void CursorLocker::SetMouseLockState(bool isLock) {
  engine::Input::SetCursorVisible(!isLock);
  engine::Input::SetCursorLockState(isLock ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
}

void CursorLocker::SetButtonActiveState(bool active) {
  if (cursorLockButtonImage_) cursorLockButtonImage_->SetEnabled(active);
}

VAZInputHandlerType CursorLockerModel::GetVAZInputHandlerType() {
  // A std::logic_error from the lookup or the read means no settings yet; other exceptions pass
  // through.
  try {
    return ServiceLocator::Get<InputSettingsRepository>()->GetVAZInputHandlerType();
  } catch (const std::logic_error&) {
    return VAZInputHandlerType::Mobile;  // no world scene has set the input settings yet
  }
}

void CursorLockerPresenter::Initialise() {
  if (cursorLocker_) cursorLocker_->Initialize(CursorLockerModel::GetVAZInputHandlerType());
}

}  // namespace hv::hud
