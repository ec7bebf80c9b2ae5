#pragma once
// CursorLocker: on mouse-and-keyboard styles the pointer is hidden and locked to the
// window while the mouse steers the camera; Escape frees it and the lock button locks
// it again. On touch devices (Mobile) it leaves the pointer alone and hides the button.
//
// CursorLockerModel reads the input style; CursorLockerPresenter (an entry point of the
// area scene's scope, Presenters/Hud/CursorLockerPresenter.h) hands it to the locker
// when the scope is built.
//
//   builder.AddComponentFound<hv::hud::CursorLocker>();
//   builder.AddEntryPoint<hv::hud::CursorLockerPresenter>();
//
// In namespace hv::hud: the app shell keeps a pointer lock of its own under the plain
// name. Main thread only.

#include "Core/Records/Input/VAZInputHandlerType.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

namespace hv::hud {

class CursorLocker : public engine::Behaviour {
 public:
  CursorLocker() = default;
  CursorLocker(const CursorLocker& other)
      : engine::Behaviour(other),
        cursorLockButtonImage_(other.cursorLockButtonImage_),
        cursorLockButton_(other.cursorLockButton_),
        vazInputHandlerType_(other.vazInputHandlerType_) {}
  HV_CLONEABLE(CursorLocker)

  void SetCursorLockButtonImage(engine::Image* image) { cursorLockButtonImage_ = image; }
  void SetCursorLockButton(engine::Button* button) { cursorLockButton_ = button; }

  void Initialize(VAZInputHandlerType type) { vazInputHandlerType_ = type; }
  VAZInputHandlerType InputHandlerType() const { return vazInputHandlerType_; }
  // True on touch devices, where the on-screen controls steer.
  bool IsUsingUI() const { return vazInputHandlerType_ == VAZInputHandlerType::Mobile; }
  void SetButtonActiveState(bool active);
  void SetMouseLockState(bool isLock);
  void OnClickMouseLockButton();

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Image> cursorLockButtonImage_;
  engine::Ref<engine::Button> cursorLockButton_;
  VAZInputHandlerType vazInputHandlerType_ = VAZInputHandlerType::Mobile;
};

}  // namespace hv::hud
