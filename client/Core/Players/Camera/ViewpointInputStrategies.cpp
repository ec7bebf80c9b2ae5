/*
 * Turns touches, mouse movement, camera axes and the gamepad stick into the axis that rotates the
 * view. In the strategies that track a drag, OnBeginDrag marks the hold, OnDrag runs every frame
 * and writes inputAxis_, and OnEndDrag clears it. The mobile strategy also records which finger
 * pressed the joystick, so that its search for a swipe finger can skip that one.
 */
#include "Core/Players/Camera/ViewpointInputStrategies.h"

#include "Core/Players/Input/LegacyInput.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UIEvents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hv {

namespace {

// Equal means less than 0.00001 apart. This is enough to recognise NoFinger, whose z is -1 while
// stored touch positions have z 0.
bool SameVector(engine::Vector3 a, engine::Vector3 b) {
  const engine::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

engine::Vector2 DeadZoned(engine::Vector2 delta, float deadzone, float sensitivity) {
  return {ViewpointDeadZoneAxis(delta.x, deadzone, sensitivity), ViewpointDeadZoneAxis(delta.y, deadzone, sensitivity)};
}

const engine::Touch* FindTouch(int fingerId) {
  for (const auto& t : engine::Input::touches()) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

engine::Vector2 RightStick() {
  const auto& pad = engine::Input::gamepad();
  return pad.connected ? pad.rightStick : engine::Vector2{};
}

float CameraAxis(std::string_view name) { return LegacyInput::GetAxis(name).value_or(0.f); }

}  // namespace

float ViewpointDeadZoneAxis(float delta, float deadzone, float sensitivity) {
  // A movement of exactly the dead zone still gives 0, in both directions.
  if (std::abs(delta) - deadzone <= 0.f) return 0.f;
  return (delta - deadzone) * sensitivity;
}

float JoystickAcceptanceRadius(float dpi) {
  if (dpi <= 0.f) return 50.f;
  // 160 dpi gives 32 px; 100 dpi would give 20 and is raised to 30; 800 dpi would give 160 and is
  // cut to 150.
  return std::clamp(dpi * 0.2f, 30.f, 150.f);
}

/* MOBILE */

void MobileViewpointInputHandlerImpl::Start() {
  auto* joystick = joystickObject_.Get();
  // The joystick must be set before Start. Without it nothing is subscribed, no finger is
  // recorded, and AcquireFinger has none to skip.
  if (!joystick) return;
  joystick->OnPointerDownAsObservable().Subscribe([this](const engine::PointerEventData& e) { Register(e); }).AddTo(joystick);
  joystick->OnPointerUpAsObservable()
      .Subscribe([this](const engine::PointerEventData& e) { joystickPointerToFinger_.erase(e.pointerId); })
      .AddTo(joystick);
}

// Links a UI pointer to a touch by position, taking the touch nearest to the press. An id that is
// already linked keeps its finger until the pointer-up handler erases it.
void MobileViewpointInputHandlerImpl::Register(const engine::PointerEventData& e) {
  if (joystickPointerToFinger_.count(e.pointerId)) return;
  const auto& touches = engine::Input::touches();
  if (touches.empty()) return;
  const engine::Touch* best = nullptr;
  float bestSq = std::numeric_limits<float>::infinity();
  for (const auto& t : touches) {
    const float sq = (t.position - e.position).squaredLength();
    if (sq < bestSq) {
      bestSq = sq;
      best = &t;
    }
  }
  const float radius = JoystickAcceptanceRadius(engine::Screen::dpi());
  // Both sides are squared, which saves a root: with a 32 px radius, a touch 30 px away counts
  // (900 against 1024) and one 40 px away does not (1600).
  if (best && bestSq <= radius * radius) joystickPointerToFinger_[e.pointerId] = best->fingerId;
}

// Looks for a swipe finger among the first two touches. Success stores its id and current
// position, so the first delta starts from here; failure leaves both as they were.
bool MobileViewpointInputHandlerImpl::AcquireFinger() {
  const auto& touches = engine::Input::touches();
  const size_t n = std::min<size_t>(touches.size(), 2);
  for (size_t i = 0; i < n; ++i) {
    const engine::Touch& touch = touches[i];
    const bool onJoystick = std::any_of(joystickPointerToFinger_.begin(), joystickPointerToFinger_.end(),
                                        [&](const auto& entry) { return entry.second == touch.fingerId; });
    if (onJoystick) continue;
    auto hits = engine::UIEvents::Current().RaycastAll(touch.position);
    const engine::RaycastResult* top = nullptr;
    for (const auto& hit : hits) {
      if (!top || hit.depth > top->depth) top = &hit;
    }
    auto* camera = cameraButtonObject_.Get();
    // The camera area must be the deepest-valued hit, so a control ranked above it keeps the touch
    // from turning the view. Objects are matched by name, not by identity.
    if (top && top->object && camera && top->object->name() == camera->name()) {
      swipeFingerId_ = touch.fingerId;
      prevFingerPosition_ = {touch.position.x, touch.position.y, 0.f};
      return true;
    }
  }
  return false;
}

void MobileViewpointInputHandlerImpl::OnBeginDrag() {
  // A second finger's begin-drag must not take over a swipe that is under way.
  if (isHolding_) return;
  isHolding_ = true;
  // Without a finger on the camera area, keep looking each frame rather than follow
  // whatever finger has the remembered id (it may be the one on the joystick).
  if (!AcquireFinger()) prevFingerPosition_ = NoFinger;
}

void MobileViewpointInputHandlerImpl::OnDrag() {
  if (!isHolding_) return;
  // Retries the search while no finger is held. Once one is found, the code below runs in the same
  // frame with a delta of zero.
  if (SameVector(prevFingerPosition_, NoFinger) && !AcquireFinger()) {
    inputAxis_ = {};
    return;
  }
  const engine::Touch* touch = FindTouch(swipeFingerId_);
  // The finger can vanish without an end-drag reaching this object. Dropping the hold stops the
  // turning, and the next OnBeginDrag searches afresh.
  if (!touch) {
    isHolding_ = false;
    inputAxis_ = {};
    prevFingerPosition_ = {};
    return;
  }
  const engine::Vector2 delta = touch->position - engine::Vector2{prevFingerPosition_.x, prevFingerPosition_.y};
  // Moves on even inside the dead zone, which therefore applies to each frame's step and not to
  // the sum: 0.8 px a frame gives 0 however long it lasts.
  prevFingerPosition_ = {touch->position.x, touch->position.y, 0.f};
  inputAxis_ = DeadZoned(delta, deadzone, sensitivity);
}

void MobileViewpointInputHandlerImpl::OnEndDrag() {
  const engine::Touch* touch = FindTouch(swipeFingerId_);
  // An end-drag may belong to another finger, so it is ignored while the swipe finger is still
  // down. A finger no longer listed counts as lifted.
  if (touch && touch->phase != engine::TouchPhase::Ended) return;
  isHolding_ = false;
  Reset();
}

void MobileViewpointInputHandlerImpl::Reset() {
  inputAxis_ = {};
  prevFingerPosition_ = NoFinger;
}

/* PC CURSOR */

void PCCursorViewpointInputHandlerImpl::OnDrag() {
  if (engine::Input::cursorLockState() == engine::CursorLockMode::Locked) {
    inputAxis_ = {CameraAxis("Camera X"), CameraAxis("Camera Y")};
  } else {
    // Without this the last axis would keep turning the view after the cursor is unlocked.
    inputAxis_ = {};
  }
}

/* PC DRAG */

void PCDragViewpointInputHandlerImpl::OnBeginDrag() {
  isHolding_ = true;
  const engine::Vector2 mouse = engine::Input::mousePosition();
  prevFingerPosition_ = {mouse.x, mouse.y, 0.f};
}

void PCDragViewpointInputHandlerImpl::OnDrag() {
  // The stick counts with or without a drag, and is added to the mouse part without dead zone or
  // sensitivity.
  engine::Vector2 axis = RightStick();
  if (isHolding_) {
    const engine::Vector2 mouse = engine::Input::mousePosition();
    const engine::Vector2 delta = mouse - engine::Vector2{prevFingerPosition_.x, prevFingerPosition_.y};
    prevFingerPosition_ = {mouse.x, mouse.y, 0.f};
    axis = axis + DeadZoned(delta, DeadZone, Sensitivity);
  }
  inputAxis_ = axis;
}

void PCDragViewpointInputHandlerImpl::OnEndDrag() {
  isHolding_ = false;
  prevFingerPosition_ = MobileViewpointInputHandlerImpl::NoFinger;
  inputAxis_ = {};
}

/* PC HYBRID */

void PCHybridViewpointInputHandlerImpl::OnBeginDrag() {
  isHolding_ = true;
  engine::Input::SetCursorVisible(false);
  // A locked cursor stays where the drag began and reports only its movement, so the
  // cursor reappears at the same place when the drag ends.
  engine::Input::SetCursorLockState(engine::CursorLockMode::Locked);
  prevPosition_ = engine::Input::mousePosition();
}

void PCHybridViewpointInputHandlerImpl::OnDrag() {
  if (isHolding_) {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    // At 60 frames a second the scale is 0.75, so an axis of 0.3 becomes 0.4; at 30 it is 1.5 and
    // gives 0.2. A zero frame time uses 1 to avoid dividing by zero.
    const float scale = dt > 0.f ? dt * 45.f : 1.f;
    inputAxis_ = {CameraAxis("Camera X") / scale, CameraAxis("Camera Y") / scale};
    return;
  }
  const engine::Vector2 stick = RightStick();
  inputAxis_ = {stick.x, -stick.y};
}

void PCHybridViewpointInputHandlerImpl::OnEndDrag() {
  isHolding_ = false;
  engine::Input::SetCursorVisible(true);
  engine::Input::SetCursorLockState(engine::CursorLockMode::None);
  inputAxis_ = {};
}

}  // namespace hv
