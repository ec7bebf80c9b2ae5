/*
 * Hides and locks the pointer for the PCCursor kind and disables the lock button's image for the
 * others. The kind is read at start, in each update and on each click, and BuildLockButton leaves
 * it at Mobile, so Initialize has to run before OnStart for the pointer to be locked from the
 * beginning.
 */
#include "App/Shell/CursorLocker.h"

#include "View/UI/DialogTemplates.h"

#include "engine/Input/Input.h"

namespace hv {

engine::Button* CursorLocker::BuildLockButton(engine::SceneObject* parent) {
  engine::Button* button = dialog_templates::MakeButton("CursorLockButton", parent, {0, 0});
  auto* locker = button->object().AddComponent<CursorLocker>();
  locker->SetCursorLockButtonImage(button->object().GetComponent<engine::Image>());
  engine::Ref<CursorLocker> ref(locker);
  // Owned by the button's own object, like the locker: the handle may go.
  button->onClick.AddListener([ref] {
    if (auto* l = ref.Get()) l->OnClickMouseLockButton();
  });
  return button;
}

void CursorLocker::SetButtonActiveState(bool isActive) {
  // Switches only the image: the object stays active, and with it a locker that sits on it.
  if (auto* image = cursorLockButtonImage_.Get()) image->SetEnabled(isActive);
}

void CursorLocker::SetMouseLockState(bool isLock) {
  engine::Input::SetCursorVisible(!isLock);
  engine::Input::SetCursorLockState(isLock ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
}

void CursorLocker::OnClickMouseLockButton() {
  if (IsUsingPCCursor()) SetMouseLockState(true);
}

void CursorLocker::OnStart() {
  if (IsUsingPCCursor()) {
    SetMouseLockState(true);
  } else {
    SetButtonActiveState(false);
  }
}

void CursorLocker::OnUpdate() {
  if (IsUsingPCCursor() && engine::Input::GetKeyDown(engine::Key::Escape)) SetMouseLockState(false);
}

}  // namespace hv
