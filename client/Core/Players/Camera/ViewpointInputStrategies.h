#pragma once
// The viewpoint input strategies, one per input type:
// - Mobile: a swipe of one finger that began on the camera touch area (never one that
//   pressed the movement joystick) turns the view; per pixel beyond a 1-pixel dead
//   zone, 0.05. The dead zone is subtracted as written for both signs, so the
//   response is lopsided: +5 px gives 0.2, −5 px gives −0.3.
// - PCCursor: the "Camera X"/"Camera Y" axes while the cursor is locked.
// - PCDrag: the mouse drag (same dead zone and sensitivity) plus the gamepad's right stick.
// - PCHybrid: the "Camera" axes over (frame time × 45) while dragging, with the cursor
//   hidden and locked; the right stick (y negated) otherwise.
// Main thread only.

#include "Core/Players/Camera/IViewpointInputHandler.h"
#include "Core/Players/Input/InputButton.h"

#include "engine/Math/Vector3.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <map>

namespace hv {

// Per component: 0 while |delta| − deadzone ≤ 0, else (delta − deadzone) × sensitivity.
float ViewpointDeadZoneAxis(float delta, float deadzone, float sensitivity);
// The radius around a joystick press within which a touch counts as that press:
// 50 px when the screen reports no dpi, else dpi × 0.2 within 30..150 px.
float JoystickAcceptanceRadius(float dpi);

class MobileViewpointInputHandlerImpl final : public IViewpointInputHandlerImpl {
 public:
  static constexpr engine::Vector3 NoFinger{0.f, 0.f, -1.f};

  float sensitivity = 0.05f;
  float deadzone = 1.f;

  void SetCameraButtonObject(engine::SceneObject* object) { cameraButtonObject_ = engine::Ref<engine::SceneObject>(object); }
  void SetJoystickObject(InputButton* joystick) { joystickObject_ = engine::Ref<InputButton>(joystick); }
  bool IsHolding() const { return isHolding_; }
  int SwipeFingerId() const { return swipeFingerId_; }
  const std::map<int, int>& JoystickPointerToFinger() const { return joystickPointerToFinger_; }

  engine::Vector2 InputAxis() const override { return inputAxis_; }
  void SetInputAxis(engine::Vector2 axis) override { inputAxis_ = axis; }
  void Start() override;
  void OnBeginDrag() override;
  void OnDrag() override;
  void OnEndDrag() override;

 private:
  void Register(const engine::PointerEventData& e);
  bool AcquireFinger();
  void Reset();

  engine::Ref<engine::SceneObject> cameraButtonObject_;
  engine::Ref<InputButton> joystickObject_;
  bool isHolding_ = false;
  int swipeFingerId_ = 0;
  engine::Vector3 prevFingerPosition_;
  std::map<int, int> joystickPointerToFinger_;
  engine::Vector2 inputAxis_;
};

class PCCursorViewpointInputHandlerImpl final : public IViewpointInputHandlerImpl {
 public:
  engine::Vector2 InputAxis() const override { return inputAxis_; }
  void SetInputAxis(engine::Vector2 axis) override { inputAxis_ = axis; }
  void Start() override {}
  void OnBeginDrag() override {}
  void OnDrag() override;
  void OnEndDrag() override {}

 private:
  engine::Vector2 inputAxis_;
};

class PCDragViewpointInputHandlerImpl final : public IViewpointInputHandlerImpl {
 public:
  static constexpr float Sensitivity = 0.05f;
  static constexpr float DeadZone = 1.0f;

  engine::Vector2 InputAxis() const override { return inputAxis_; }
  void SetInputAxis(engine::Vector2 axis) override { inputAxis_ = axis; }
  void Start() override {}
  void OnBeginDrag() override;
  void OnDrag() override;
  void OnEndDrag() override;

 private:
  bool isHolding_ = false;
  engine::Vector3 prevFingerPosition_;
  engine::Vector2 inputAxis_;
};

class PCHybridViewpointInputHandlerImpl final : public IViewpointInputHandlerImpl {
 public:
  // Stored for the hybrid input's later use; not read.
  void SetUserInputManager(IUserInputManager* manager) { userInputManager_ = manager; }

  engine::Vector2 InputAxis() const override { return inputAxis_; }
  void SetInputAxis(engine::Vector2 axis) override { inputAxis_ = axis; }
  void Start() override { inputAxis_ = {}; }
  void OnBeginDrag() override;
  void OnDrag() override;
  void OnEndDrag() override;

 private:
  bool isHolding_ = false;
  engine::Vector2 prevPosition_;
  engine::Vector2 inputAxis_;
  [[maybe_unused]] IUserInputManager* userInputManager_ = nullptr;
};

}  // namespace hv
