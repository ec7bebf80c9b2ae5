#pragma once
// CursorLocker: on mouse-and-keyboard styles the pointer is hidden and locked to the
// window while the mouse steers the camera; Escape frees it and the lock button locks
// it again. On touch devices (Mobile) it leaves the pointer alone and hides the button.
//
// CursorLockerModel reads the input style; CursorLockerPresenter (an entry point of the
// area scene's scope) hands it to the locker when the scope is built.
//
//   builder.AddComponentFound<hv::hud::CursorLocker>();
//   builder.AddEntryPoint<hv::hud::CursorLockerPresenter>();
//
// In namespace hv::hud: the app shell keeps a pointer lock of its own under the plain
// name. Main thread only.

#include "Core/Data/VAZInputHandlerType.h"

#include "engine/DI/EntryPoints.h"
#include "engine/DI/LifetimeScope.h"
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

class CursorLockerModel {
 public:
  // The input style in force; Mobile before a world scene has set the input settings.
  static VAZInputHandlerType GetVAZInputHandlerType();
};

class CursorLockerPresenter : public engine::IInitialiseEntry {
 public:
  using Dependencies = engine::Deps<CursorLocker>;
  explicit CursorLockerPresenter(CursorLocker* cursorLocker) : cursorLocker_(cursorLocker) {}
  void Initialise() override;

 private:
  engine::Ref<CursorLocker> cursorLocker_;
};

}  // namespace hv::hud
