#pragma once
// CursorLocker: the pointer lock of desktop pointer input. With the PCCursor input
// kind the pointer is hidden and locked to the window when the locker starts, Escape
// frees it and the lock button locks it again; with any other kind (Mobile until
// Initialize says otherwise) the pointer is left alone and the lock button's image is
// disabled. The lock is the engine's cursor state (engine::Input), which a desktop
// window applies and the headless app only keeps.
//
//   auto* button = hv::CursorLocker::BuildLockButton(canvas);    // "CursorLockButton"
//   button->GetComponent<hv::CursorLocker>()->Initialize(hv::VAZInputHandlerType::PCCursor);
//
// The app shell's own locker, separate from the world's view of the same name. Main
// thread only.

#include "Core/Records/Input/InputSettingsMasterData.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

namespace hv {

class CursorLocker : public engine::Behaviour {
 public:
  // A lock button (image, button and locker) under `parent`, its click wired to
  // OnClickMouseLockButton.
  static engine::Button* BuildLockButton(engine::SceneObject* parent);

  /* SCENE PARTS */
  void SetCursorLockButtonImage(engine::Image* image) { cursorLockButtonImage_ = image; }

  void Initialize(VAZInputHandlerType vazInputHandlerType) { vazInputHandlerType_ = vazInputHandlerType; }
  VAZInputHandlerType InputHandlerType() const { return vazInputHandlerType_; }
  bool IsUsingPCCursor() const { return vazInputHandlerType_ == VAZInputHandlerType::PCCursor; }
  void SetButtonActiveState(bool isActive);
  // Hidden and locked to the window when true; visible and free when false.
  static void SetMouseLockState(bool isLock);
  void OnClickMouseLockButton();

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Image> cursorLockButtonImage_;
  VAZInputHandlerType vazInputHandlerType_ = VAZInputHandlerType::Mobile;
};

}  // namespace hv
