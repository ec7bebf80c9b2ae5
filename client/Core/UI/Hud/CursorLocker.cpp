/*
 * Turns the input style into pointer state. The style is tested afresh each frame and at each
 * press, but the button image and the first lock are decided once, in OnStart, so Initialize has
 * to run before that: until then the style is Mobile.
 */
#include "Core/UI/Hud/CursorLocker.h"

#include "engine/Input/Input.h"

namespace hv::hud {

void CursorLocker::OnStart() {
  if (cursorLockButton_) cursorLockButton_->onClick.AddListener([this] { OnClickMouseLockButton(); }).AddTo(this);
  if (IsUsingUI()) {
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

}  // namespace hv::hud
