/*
 * Polls input once a frame to move a body transform, and decides which of two rig cameras is
 * enabled. OnUpdate applies flight input while live_ is Drone, then lets key and stick presses
 * change live_ through ChangeCamera, the one method that writes it. Speeds and mode flags are
 * shared between the input paths, so a speed step made on the gamepad also changes keyboard
 * flight. The hand-over from a shortcut camera and the Left Shift tap span several frames and run
 * as tasks on the destroy token. SetParts belongs before the first enabling, because OnEnable
 * places the body from those parts.
 */
#include "Core/UI/ScreenShot/WebGLScreenShotCameraController.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Math/Quaternion.h"

#include <algorithm>
#include <array>

namespace hv {

namespace {

using engine::Key;

// Separates the keys that hand control back to the drone from those ChangeCameraByKey looks up as
// shortcut cameras.
bool IsFlightKey(Key k) {
  return k == Key::W || k == Key::A || k == Key::S || k == Key::D || k == Key::Q || k == Key::E;
}

// The gamepad when one is connected.
const engine::Gamepad* UsableGamepad() {
  const engine::Gamepad& pad = engine::Input::gamepad();
  return pad.connected ? &pad : nullptr;
}

}  // namespace

// A second call replaces the activation list instead of adding to it.
void WebGLScreenShotCameraController::SetParts(Parts parts) {
  targetCamera_ = parts.targetCamera;
  droneBody_ = parts.droneBody;
  screenShotCamera_ = parts.screenShotCamera;
  shortcutView_ = parts.shortcutView;
  viewpointAxis_ = std::move(parts.viewpointAxis);
  shortcutCameras_ = std::move(parts.shortcutCameras);
  changeActivationObjects_.clear();
  for (engine::SceneObject* o : parts.changeActivationObjectsListForDroneMode) changeActivationObjects_.emplace_back(o);
  // The angle the view has at this moment becomes both the widest zoom and the value
  // ResetDroneCamera restores, so call this before any zooming.
  if (engine::RigCamera* view = screenShotCamera_.Get()) defaultFOV_ = view->fieldOfView;
}

float WebGLScreenShotCameraController::FieldOfView() const {
  const engine::RigCamera* view = screenShotCamera_.Get();
  return view ? view->fieldOfView : defaultFOV_;
}

// Level flight drops the y part and rescales to length 1, so looking down does not slow the drone:
// {0.6, -0.8, 0} becomes {1, 0, 0}. Looking straight up or down leaves nothing to rescale and
// gives the zero vector, which avoids a division by zero and makes W and S stand still.
engine::Vector3 WebGLScreenShotCameraController::GetForward(engine::Vector3 f, bool horizontal) {
  if (!horizontal) return f;
  const engine::Vector3 flat{f.x, 0, f.z};
  const float length = flat.magnitude();
  return length > 0.00001f ? flat * (1.f / length) : engine::Vector3();
}

// Level flight climbs along the world's vertical and keeps only the sign of u.y, so an upside-down
// body gets -1. With u.y near zero the result is zero and Q and E do nothing.
engine::Vector3 WebGLScreenShotCameraController::GetUpVector(engine::Vector3 u, bool horizontal) {
  if (!horizontal) return u;
  if (std::abs(u.y) <= 0.00001f) return {};
  return {0, u.y > 0 ? 1.f : -1.f, 0};
}

void WebGLScreenShotCameraController::SetMouseLockState(bool isLock) {
  engine::Input::SetCursorVisible(!isLock);
  engine::Input::SetCursorLockState(isLock ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
}

void WebGLScreenShotCameraController::OnEnable() {
  // The body leaves the main camera where it is, and flies on its own from there.
  if (engine::Transform* body = droneBody_.Get()) {
    if (engine::Transform* target = targetCamera_.Get()) body->SetPositionAndRotation(target->position(), target->rotation());
    // The body needs a parent other than the main camera here, or it would be carried along by
    // that camera while it flies.
    body->SetParent(object().transform().parent(), true);
  }
  ChangeCamera(Live::Drone);
  ChangeCameraMode(true);
  InitializeCameraSettings();
  if (inputSettings_) {
    inputSettings_->AddMovableFilterCount();
    filtering_ = true;
  }
}

void WebGLScreenShotCameraController::OnDisable() {
  ChangeCamera(Live::Default);
  ParkDrone();
  ChangeCameraMode(false);
  // Has to follow ChangeCameraMode(false), which leaves moveSpeed_ at 0.375 * 0.4 = 0.15; the
  // reset brings it back to 0.375.
  ResetDroneCamera();
  if (!filtering_) return;
  filtering_ = false;
  // A late look-up: this also runs at destroy, which at exit comes after the services went.
  if (auto* input = ServiceLocator::TryGet<InputSettingsRepository>()) input->SubMovableFilterCount();
}

void WebGLScreenShotCameraController::ParkDrone() {
  engine::Transform* body = droneBody_.Get();
  engine::Transform* target = targetCamera_.Get();
  // With the main camera gone or inactive, the body stays under its present parent.
  if (body && target && target->object().IsActiveInHierarchy()) body->SetParent(target, true);
}

// Pro mode means level flight, hidden objects and a locked pointer; leaving it reverses all three.
// The flag is set first because InitializeCameraSettings reads it.
void WebGLScreenShotCameraController::ChangeCameraMode(bool isPro) {
  isProCameraMode_ = isPro;
  isHorizontalMove_ = isPro;
  ChangeTargetObjectsActivation(!isPro);
  SetMouseLockState(isPro);
  InitializeCameraSettings();
}

void WebGLScreenShotCameraController::ChangeTargetObjectsActivation(bool active) {
  for (const auto& o : changeActivationObjects_) {
    // The list holds Refs, so objects destroyed since SetParts are skipped.
    if (o) o->SetActive(active);
  }
  if (ScreenShotModeView* view = screenShotModeViewInstance_.Get()) view->object().SetActive(active);
}

void WebGLScreenShotCameraController::InitializeCameraSettings() {
  moveSpeed_ = moveSpeedList.front();
  if (isProCameraMode_) {
    // Keeps the counter in step with moveSpeed_, so the next step goes to the second entry of the
    // list.
    moveSpeedChangeCount_ = 0;
  } else {
    moveSpeed_ *= 0.4f;
  }
}

void WebGLScreenShotCameraController::ResetDroneCamera() {
  moveSpeedChangeCount_ = 0;
  rotateSpeedChangeCount_ = 0;
  moveSpeed_ = moveSpeedList.front();
  rotateSpeed_ = rotateSpeedList.front();
  if (engine::RigCamera* view = screenShotCamera_.Get()) view->fieldOfView = defaultFOV_;
}

// Space is read before the flight controls, so a switch already applies to this frame's movement.
// Camera changes come last: the key that leaves a shortcut camera does not also move the body in
// the same frame.
void WebGLScreenShotCameraController::OnUpdate() {
  if (engine::Input::GetKeyDown(Key::Space)) isHorizontalMove_ = !isHorizontalMove_;
  if (live_ == Live::Drone) {
    ControlByKeyboard();
    ControlByMouse();
    ControlByGamepad();
  }
  ChangeCameraByKey();
  ChangeCameraByGamePad();
}

// Collects the keys held now, or with isHold false those that went down this frame. The result
// follows the enum's order, not the order of pressing.
std::vector<Key> WebGLScreenShotCameraController::GetPushedKeyList(bool isHold) {
  std::vector<Key> keys;
  if (!engine::Input::anyKey() && !engine::Input::anyKeyDown()) return keys;
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (isHold ? engine::Input::GetKey(key) : engine::Input::GetKeyDown(key)) keys.push_back(key);
  }
  return keys;
}

void WebGLScreenShotCameraController::ControlByKeyboard() {
  engine::Transform* body = droneBody_.Get();
  if (!body) return;
  // Taken once before the loop, so an arrow key handled in it does not bend this frame's W, S, Q
  // or E movement.
  const engine::Vector3 forward = GetForward(body->forward(), isHorizontalMove_);
  const engine::Vector3 up = GetUpVector(body->up(), isHorizontalMove_);
  for (Key key : GetPushedKeyList(true)) {
    const engine::Vector3 right = body->right();
    engine::Vector3 p = body->position();
    switch (key) {
      // Each held key adds its own step, so W and S together cancel out, while W and D add up to a
      // diagonal longer than either step.
      case Key::W: p = p + forward * moveSpeed_; break;
      case Key::S: p = p - forward * moveSpeed_; break;
      case Key::D: p = p + right * moveSpeed_; break;
      case Key::A: p = p - right * moveSpeed_; break;
      case Key::Q: p = p + up * moveSpeed_; break;
      case Key::E: p = p - up * moveSpeed_; break;
      // Arrow turns scale with the move speed too: at 0.375 and a rotate speed of 200 they make 5
      // * 0.375 * 200 = 375 degrees a second, and a slower move step makes them finer.
      case Key::UpArrow: RotateCamera(0, ArrowRotationSpeedY * moveSpeed_); break;
      case Key::DownArrow: RotateCamera(0, -ArrowRotationSpeedY * moveSpeed_); break;
      case Key::RightArrow: RotateCamera(ArrowRotationSpeedX * moveSpeed_, 0); break;
      case Key::LeftArrow: RotateCamera(-ArrowRotationSpeedX * moveSpeed_, 0); break;
      default: break;
    }
    body->SetPosition(p);
  }
}

// Positive x turns right and positive y looks up; both are scaled by rotate speed and frame time.
void WebGLScreenShotCameraController::RotateCamera(float x, float y) {
  engine::Transform* body = droneBody_.Get();
  if (!body || (x == 0 && y == 0)) return;
  const float dt = static_cast<float>(engine::Time::deltaTime());
  const engine::Quaternion turn = engine::Quaternion::Euler(-y * rotateSpeed_ * dt, x * rotateSpeed_ * dt, 0);
  // The turn is applied in the body's own frame, so a yaw while pitched also brings some roll,
  // which the next step removes.
  engine::Vector3 euler = (body->rotation() * turn).eulerDegrees();
  euler.z = 0;  // no roll
  body->SetRotation(engine::Quaternion::Euler(euler.x, euler.y, euler.z));
}

void WebGLScreenShotCameraController::ZoomCamera(float delta) {
  engine::RigCamera* view = screenShotCamera_.Get();
  if (!view) return;
  // A negative delta narrows the view. The starting angle must be at least MinFieldOfView, since
  // std::clamp needs its lower bound not to exceed the upper.
  view->fieldOfView = std::clamp(view->fieldOfView + delta, MinFieldOfView, defaultFOV_);
}

void WebGLScreenShotCameraController::ControlByMouse() {
  const engine::Gamepad* pad = UsableGamepad();
  const engine::Vector2 rightStick = pad ? pad->rightStick : engine::Vector2{};
  // A deflected right stick suspends the mouse and drag look, because ControlByGamepad turns the
  // body from that stick in the same frame. The wheel zooms either way.
  if (rightStick.squaredLength() == 0) {
    if (isProCameraMode_) {
      const engine::Vector2 d = engine::Input::State().mouseDelta();
      RotateCamera(d.x * MouseRotationSpeedX, d.y * MouseRotationSpeedY);
    } else if (viewpointAxis_) {
      const engine::Vector2 a = viewpointAxis_();
      const bool hybrid =
          inputSettings_ && inputSettings_->CurrentInputHandlerType() == InputHandlerType::PCHybrid;
      RotateCamera(a.x, hybrid ? -a.y : a.y);
    }
  }
  ZoomCamera(engine::Input::mouseScrollDelta().y * -0.4f);
}

void WebGLScreenShotCameraController::ControlByGamepad() {
  const engine::Gamepad* pad = UsableGamepad();
  engine::Transform* body = droneBody_.Get();
  if (!pad || !body) return;
  const engine::Vector3 forward = GetForward(body->forward(), isHorizontalMove_);
  const engine::Vector3 up = GetUpVector(body->up(), isHorizontalMove_);
  engine::Vector3 p = body->position();
  if (pad->leftTrigger > 0) p = p + up * (moveSpeed_ * pad->leftTrigger);
  if (pad->rightTrigger > 0) p = p - up * (moveSpeed_ * pad->rightTrigger);
  // Stick and triggers are analogue: half deflection gives half the step. Movement uses the
  // directions from before this frame's turn.
  p = p + (body->right() * pad->leftStick.x + forward * pad->leftStick.y) * moveSpeed_;
  body->SetPosition(p);
  RotateCamera(pad->rightStick.x, pad->rightStick.y);
  using B = engine::GamepadButton;
  if (pad->button(B::LeftStick).down) ChangeDroneMoveSpeed();
  if (pad->button(B::RightStick).down) ChangeDroneRotateSpeed();
  // Zooming shares the move speed, so the shoulders change the angle by 0.375 degrees a frame at
  // the first speed and more finely after a speed step.
  if (pad->button(B::LeftShoulder).held) ZoomCamera(-moveSpeed_);
  if (pad->button(B::RightShoulder).held) ZoomCamera(moveSpeed_);
  if (pad->button(B::East).down) onPressedScreenShotSubject_.OnNext(true);
}

// Walks the list round and round: counts 1, 2, 3 give 0.125, 0.04 and 0.375 again. Outside pro
// mode the call is ignored, which protects the reduced speed set there.
void WebGLScreenShotCameraController::ChangeDroneMoveSpeed() {
  if (!isProCameraMode_) return;
  ++moveSpeedChangeCount_;
  moveSpeed_ = moveSpeedList[static_cast<size_t>(moveSpeedChangeCount_) % moveSpeedList.size()];
}

void WebGLScreenShotCameraController::ChangeDroneRotateSpeed() {
  if (!isProCameraMode_) return;
  ++rotateSpeedChangeCount_;
  rotateSpeed_ = rotateSpeedList[static_cast<size_t>(rotateSpeedChangeCount_) % rotateSpeedList.size()];
}

void WebGLScreenShotCameraController::SwitchNamePlateVisible() {
  SettingsService* settings = settings_;
  if (!settings) return;
  // The drone's switch reads an unset setting as off, so its first press turns them on.
  settings->SetBool(SettingsKey::NamePlateVisible, !settings->GetBool(SettingsKey::NamePlateVisible, false));
}

// In this switch, continue finishes a key, while break passes it on to the flight-key and shortcut
// checks below.
void WebGLScreenShotCameraController::ChangeCameraByKey() {
  for (Key key : GetPushedKeyList(false)) {
    switch (key) {
      case Key::Backspace:
      case Key::Delete: SwitchNamePlateVisible(); continue;
      // Tab and the arrows have other uses, so they end here and never reach the shortcut lookup.
      case Key::Tab:
      case Key::UpArrow:
      case Key::DownArrow:
      case Key::LeftArrow:
      case Key::RightArrow: continue;
      // Unlike a flight key, Return leaves the body where it was before the shortcut camera was
      // shown.
      case Key::Return: ChangeCamera(Live::Drone); continue;
      case Key::LeftShift:
        if (!engine::Input::GetKey(Key::Tab) && !engine::Input::GetKeyDown(Key::Tab)) ShiftTapAsync(DestroyToken()).Forget();
        continue;
      default: break;
    }
    if (IsFlightKey(key)) {
      ChangeToDroneCameraAsync(DestroyToken()).Forget();
      continue;
    }
    if (!isProCameraMode_) return;
    ChangeCamera(Live::Shortcut, key);
  }
}

void WebGLScreenShotCameraController::ChangeCameraByGamePad() {
  const engine::Gamepad* pad = UsableGamepad();
  if (!pad) return;
  // True on each frame the stick or a trigger is held; ChangeToDroneCameraAsync returns at once
  // when the drone is already live.
  if (pad->leftStick.x != 0 || pad->leftStick.y != 0 || pad->leftTrigger != 0 || pad->rightTrigger != 0) {
    ChangeToDroneCameraAsync(DestroyToken()).Forget();
  }
  if (pad->button(engine::GamepadButton::West).down) SwitchNamePlateVisible();
}

engine::Task<void> WebGLScreenShotCameraController::ShiftTapAsync(engine::CancellationToken ct) {
  auto waiting = engine::DelaySeconds(ShiftTapSeconds, ct);
  co_await waiting;
  // Still held after the wait means a hold, not a tap. If the component was disabled meanwhile,
  // pro mode is off and the step is ignored.
  if (!engine::Input::GetKey(Key::LeftShift)) ChangeDroneMoveSpeed();
}

// Enables the view that matches target and disables the other; Default turns both off.
void WebGLScreenShotCameraController::ChangeCamera(Live target, Key key) {
  engine::RigCamera* drone = screenShotCamera_.Get();
  engine::RigCamera* shortcut = shortcutView_.Get();
  if (target == Live::Shortcut) {
    const auto* cameras = shortcutCameras_ ? shortcutCameras_() : nullptr;
    if (!cameras || !shortcut) return;
    const auto it = cameras->find(key);
    // Leaving before anything is changed keeps the current view for keys without a camera.
    if (it == cameras->end() || !it->second) return;
    shortcut->SetFollow(&it->second->transform());
    shortcut->followOffset = {0, 0, 0};
    shortcut->ResetState();
    liveKey_ = key;
  }
  // Shortcut is exempt because a different key may have picked a different camera.
  if (live_ == target && target != Live::Shortcut) return;
  if (drone) drone->SetEnabled(target == Live::Drone);
  if (shortcut) shortcut->SetEnabled(target == Live::Shortcut);
  live_ = target;
}

engine::Task<void> WebGLScreenShotCameraController::ChangeToDroneCameraAsync(engine::CancellationToken ct) {
  if (live_ == Live::Drone || handingOver_) co_return;
  engine::Transform* body = droneBody_.Get();
  engine::RigCamera* shortcut = shortcutView_.Get();
  // The drone takes over where the shortcut camera stands.
  if (body && shortcut && shortcut->follow()) {
    body->SetPositionAndRotation(shortcut->follow()->position(), shortcut->follow()->rotation());
  }
  // Blocks a second hand-over while the catch-up runs, even if a shortcut key changes live_
  // meanwhile; two at once would both be writing the damping.
  handingOver_ = true;
  ChangeCamera(Live::Drone);
  try {
    auto catching = ForceUpdateDroneViewCamera(ct);
    co_await catching;
  } catch (...) {
    // Without this, a wait that throws would leave the flag set and block later hand-overs.
    handingOver_ = false;
    throw;
  }
  handingOver_ = false;
}

engine::Task<void> WebGLScreenShotCameraController::ForceUpdateDroneViewCamera(engine::CancellationToken ct) {
  engine::Ref<engine::RigCamera> view = screenShotCamera_;
  engine::Ref<engine::Transform> body = droneBody_;
  if (!view || !view->follow()) co_return;
  view->positionDamping = 0;
  view->rotationDamping = 0;
  // Bounded: a body that keeps moving (or a view held back by an obstacle) never
  // meets the view exactly, and the damping must come back all the same.
  for (int frame = 0; frame < CatchUpFrames; ++frame) {
    // Either object may be destroyed during a wait, so both are checked again each frame.
    if (!view || !body) break;
    // A squared distance, so the view counts as caught up within 0.00001 units; rotation is not
    // compared.
    if ((view->state().position - body->position()).squaredLength() < 1e-10f) break;
    auto waiting = engine::NextFrame(ct);
    co_await waiting;
  }
  if (engine::RigCamera* live = view.Get()) {
    // Restores the fixed LiveDamping, not the values the view had before.
    live->positionDamping = LiveDamping;
    live->rotationDamping = LiveDamping;
  }
}

}  // namespace hv
