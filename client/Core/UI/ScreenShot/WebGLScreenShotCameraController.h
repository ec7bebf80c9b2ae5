#pragma once
// WebGLScreenShotCameraController: the drone camera of the screenshot mode, worked by
// keyboard, mouse and gamepad. Enabled, it makes the drone view live (a rig camera
// that follows the drone body), hides the drone-mode objects and the pointer, holds
// one movement block so that the avatar stands still, and flies the body: W/S along
// its forward (level while horizontal flight is on; Space switches it), D/A along its
// right, Q/E along its up, the arrows and the mouse turn, the wheel zooms. Return
// shows the drone view again, a world's shortcut keys show its shortcut cameras, and
// the flight keys hand over from one back to the drone at that camera's pose;
// Backspace and Delete switch the name plates. Left Shift tapped (released within
// 0.3 s, not with Tab) steps the move speed. Disabled, the player's camera is live
// again, the body parks under the main camera and zoom and speeds reset.
//
//   auto* drone = root->AddComponent<hv::WebGLScreenShotCameraController>();
//   drone->SetParts({.targetCamera = &mainCamera->transform(), .screenShotCamera = droneView, ...});
//   drone->SetEnabled(!drone->enabled());      // the presenter: Left Shift held, Tab pressed
//
// The body moves kinematically (it flies through the world). Waits end with the
// component. Main thread only.

#include "Base/Settings/SettingsService.h"
#include "Core/Players/Camera/IViewpointInputHandler.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/World/Stage/ShortcutCamera.h"
#include "Core/UI/ScreenShot/ScreenShotModeView.h"

#include "engine/Async/Task.h"
#include "engine/CameraRig/RigCamera.h"
#include "engine/Input/Input.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <functional>
#include <map>
#include <vector>

namespace hv {

class WebGLScreenShotCameraController : public engine::Behaviour {
 public:
  using ShortcutCameras = std::function<const std::map<engine::Key, engine::Ref<ShortcutCamera>>*()>;
  struct Parts {
    engine::Transform* targetCamera = nullptr;    // the main camera: the body parks under it
    engine::Transform* droneBody = nullptr;       // what flies
    engine::RigCamera* screenShotCamera = nullptr;  // the drone view, following the body
    engine::RigCamera* shortcutView = nullptr;    // shows a shortcut camera's pose
    std::function<engine::Vector2()> viewpointAxis;  // the viewpoint drag (outside the pro mode)
    ShortcutCameras shortcutCameras;              // the world's cameras by key
    std::vector<engine::SceneObject*> changeActivationObjectsListForDroneMode;
  };
  void SetParts(Parts parts);
  // The input settings it filters movement with and the settings of the name plates;
  // before the first enabling.
  void SetServices(InputSettingsRepository* inputSettings, SettingsService* settings) {
    inputSettings_ = inputSettings;
    settings_ = settings;
  }

  enum class Live { Default, Drone, Shortcut };
  static constexpr float LiveDamping = 0.5f;
  static constexpr float ShiftTapSeconds = 0.3f;
  static constexpr float AnimationWaitSeconds = 0.2f;
  // The catch-up of the drone view gives up after this many frames.
  static constexpr int CatchUpFrames = 30;
  static constexpr float MinFieldOfView = 1.f;
  // Factors of the mouse look and of the arrow-key turn (x, y).
  static constexpr float MouseRotationSpeedX = 1.f, MouseRotationSpeedY = 1.f;
  static constexpr float ArrowRotationSpeedX = 5.f, ArrowRotationSpeedY = 5.f;

  const std::vector<float> moveSpeedList{0.375f, 0.125f, 0.04f};
  const std::vector<float> rotateSpeedList{200.f, 100.f, 50.f};

  void ChangeCameraMode(bool isPro);
  bool IsProCameraMode() const { return isProCameraMode_; }
  void SetScreenShotModeViewInstance(ScreenShotModeView* view) { screenShotModeViewInstance_ = view; }
  // Makes the drone view catch up with the body at once (no damping), then damps again.
  engine::Task<void> ForceUpdateDroneViewCamera(engine::CancellationToken ct);
  static void SetMouseLockState(bool isLock);
  engine::Observable<bool> OnPressedScreenShot() const { return onPressedScreenShotSubject_.AsObservable(); }

  float MoveSpeed() const { return moveSpeed_; }
  float RotateSpeed() const { return rotateSpeed_; }
  bool IsHorizontalMove() const { return isHorizontalMove_; }
  Live CurrentLive() const { return live_; }
  float FieldOfView() const;

  // The flight directions of a body pose, flattened when flight is level.
  static engine::Vector3 GetForward(engine::Vector3 forward, bool horizontal);
  static engine::Vector3 GetUpVector(engine::Vector3 up, bool horizontal);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  InputSettingsRepository* inputSettings_ = nullptr;
  SettingsService* settings_ = nullptr;
  // Whether this enabling added a movement filter, which the disabling takes back.
  bool filtering_ = false;

  void InitializeCameraSettings();
  void ResetDroneCamera();
  void ParkDrone();
  void ControlByKeyboard();
  void ControlByMouse();
  void ControlByGamepad();
  void RotateCamera(float x, float y);
  void ZoomCamera(float delta);
  void ChangeDroneMoveSpeed();
  void ChangeDroneRotateSpeed();
  void ChangeTargetObjectsActivation(bool active);
  void ChangeCamera(Live target, engine::Key key = engine::Key::None);
  void ChangeCameraByKey();
  void ChangeCameraByGamePad();
  engine::Task<void> ChangeToDroneCameraAsync(engine::CancellationToken ct);
  engine::Task<void> ShiftTapAsync(engine::CancellationToken ct);
  void SwitchNamePlateVisible();
  static std::vector<engine::Key> GetPushedKeyList(bool isHold);

  engine::Ref<engine::Transform> targetCamera_;
  engine::Ref<engine::Transform> droneBody_;
  engine::Ref<engine::RigCamera> screenShotCamera_;
  engine::Ref<engine::RigCamera> shortcutView_;
  std::function<engine::Vector2()> viewpointAxis_;
  ShortcutCameras shortcutCameras_;
  std::vector<engine::Ref<engine::SceneObject>> changeActivationObjects_;
  engine::Ref<ScreenShotModeView> screenShotModeViewInstance_;
  engine::Subject<bool> onPressedScreenShotSubject_;

  Live live_ = Live::Default;
  engine::Key liveKey_ = engine::Key::None;
  float moveSpeed_ = 0.375f;
  float rotateSpeed_ = 200.f;
  int moveSpeedChangeCount_ = 0;
  int rotateSpeedChangeCount_ = 0;
  float defaultFOV_ = 60.f;
  bool isHorizontalMove_ = false;
  bool isProCameraMode_ = false;
  bool handingOver_ = false;
};

}  // namespace hv
