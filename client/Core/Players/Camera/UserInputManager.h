#pragma once
// UserInputManager: the camera's gate on phones. Every frame it switches the viewpoint
// controller on exactly when rotation may run and the zoom controller exactly when zoom
// may, so that a two-finger pinch is not read as a rotation and a rotation or a walk is
// not read as a pinch: zoom waits 300 ms after the last rotation or walk, rotation
// waits 100 ms after the last zoom change, a finger on the movement joystick never
// turns a second finger into a pinch. Other input types are never gated. Server-clock
// milliseconds. It runs in the late update, so it sees this frame's rotation and zoom
// whatever order the camera components were made in; its switches act from the next frame.
//
//   gate->Constructor(brain, zoom, viewpoint, mobileInputView);
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Players/Camera/IViewpointInputHandler.h"
#include "Core/Services/Download/IUnixtimeService.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>

namespace hv {

class CharacterBrain;
class CameraZoomController;
class ViewpointController;
class MobileInputView;

class UserInputManager : public engine::Behaviour, public IUserInputManager, public engine::Injectable {
 public:
  static constexpr int64_t ZoomableIntervalMilliSec = 300;
  static constexpr int64_t RotatableIntervalMilliSec = 100;

  void Constructor(CharacterBrain* characterBrain, CameraZoomController* cameraZoomController,
                   ViewpointController* viewpointController, MobileInputView* mobileInputView);
  HV_INJECT(AppService<InputSettingsRepository>, AppService<IUnixtimeService>)
  void Construct(InputSettingsRepository* input, IUnixtimeService* clock) {
    input_ = input;
    clock_ = clock;
  }

  bool IsMoving() const override;
  void SetIsMoving(bool) override {}
  bool IsZoomingCamera() const override;
  void SetIsZoomingCamera(bool) override {}
  bool IsRotatingViewpoint() const;

  bool IsZoomableCamera() const;
  bool IsRotatableCamera() const;
  bool CanZoomCamera() const;
  bool CanRotateViewpoint() const;

 protected:
  void OnLateUpdate() override;

 private:
  bool IsMobile() const;
  bool IsMovementJoystickDragged() const;
  int64_t Now() const;

  engine::Ref<CharacterBrain> characterBrain_;
  engine::Ref<CameraZoomController> cameraZoomController_;
  engine::Ref<ViewpointController> viewpointController_;
  engine::Ref<MobileInputView> mobileInputView_;
  InputSettingsRepository* input_ = nullptr;
  IUnixtimeService* clock_ = nullptr;
  int64_t lastNonZoomOperationUnixtime_ = 0;
  int64_t lastNonRotateOperationUnixtime_ = 0;
};

// The character kit's own input manager: whether the character's brain detects
// movement, refreshed every frame; the zoom flag is a plain value.
class CharacterUserInputManager : public engine::Behaviour, public IUserInputManager {
 public:
  void Constructor(CharacterBrain* characterBrain);

  bool IsMoving() const override { return isMoving_; }
  void SetIsMoving(bool value) override { isMoving_ = value; }
  bool IsZoomingCamera() const override { return isZoomingCamera_; }
  void SetIsZoomingCamera(bool value) override { isZoomingCamera_ = value; }

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<CharacterBrain> characterBrain_;
  bool isMoving_ = false;
  bool isZoomingCamera_ = false;
};

}  // namespace hv
