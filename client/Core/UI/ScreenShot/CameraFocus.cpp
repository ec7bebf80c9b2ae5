/*
 * Turns taps into focus distances for the current depth-of-field effect. Each frame OnUpdate feeds
 * the tap detector, copies the option's state onto the effect and, on a tap, starts FocusAsync;
 * switching the option on enters the same path with the screen's centre. FocusAsync asks TryGet
 * for a distance, publishes the point and lets GlideAsync tween towards it. The glide and
 * SetFocusDistance write the same shared value, so a running glide overwrites a distance set
 * meanwhile.
 */
#include "Core/UI/ScreenShot/CameraFocus.h"

#include "Core/UI/ScreenShot/ScreenshotOptionService.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Physics/Physics.h"
#include "engine/Render/DepthOfField.h"
#include "engine/Render/Display.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"
#include "engine/UI/UIEvents.h"

#include <cmath>
#include <limits>

namespace hv {

namespace {

engine::Vector2 ScreenSize() {
  const auto& display = engine::Display::Current();
  return {static_cast<float>(display.width()), static_cast<float>(display.height())};
}

// Every layer but "Ignore Raycast".
int DefaultRaycastLayers() {
  // A negative index cannot be shifted by, so without the layer the mask takes them all. Index 2,
  // for example, gives ~4.
  const int ignore = engine::Layers::NameToLayer("Ignore Raycast");
  return ignore >= 0 ? ~(1 << ignore) : ~0;
}

}  // namespace

engine::Vector3 CameraFocusInputHandler::NormalizeScreen(engine::Vector3 v, engine::Vector2 screen) {
  return {v.x / screen.x, v.y / screen.y, v.z};
}

void CameraFocusInputHandler::Update(bool down, bool up, engine::Vector3 pointer, engine::Vector2 screen, float time) {
  IsTap = false;
  if (down) {
    onMouseClickedPosition_ = pointer;
    time_ = time;
    return;
  }
  if (!up) return;
  // The pixels travelled as a share of the screen: a hundredth apart is not a tap, also
  // where normalising each end first would round it below.
  const engine::Vector3 travel = NormalizeScreen(onMouseClickedPosition_ - pointer, screen);
  // On a 2000 × 1000 screen 15 pixels across are 0.0075, still a tap, while 15 up are 0.015, too
  // far. Exactly MaxTravel is already too far, whereas exactly MaxSeconds still counts.
  if (travel.magnitude() >= MaxTravel) return;
  if (std::abs(time_ - time) > MaxSeconds) return;
  IsTap = true;
}

void CameraFocusInputHandler::Update() {
  // The primary pointer: a finger on a phone, the mouse's left button on the desktop.
  const engine::Pointer pointer = engine::Input::primaryPointer();
  Update(pointer.button.down, pointer.button.up, {pointer.position.x, pointer.position.y, 0}, ScreenSize(),
         static_cast<float>(engine::Time::time()));
}

void CameraFocus::SetFocusDistance(float distance) { engine::DepthOfField::Current().focusDistance = distance; }

void CameraFocus::SetFocalLength(float ratio) {
  engine::DepthOfField::Current().SetFocalLength(ratio * FullFocalLength);
}

bool CameraFocus::IsClickedUI(engine::Vector2 screenPosition) {
  for (const auto& hit : engine::UIEvents::Current().RaycastAll(screenPosition)) {
    if (!hit.object) continue;
    const std::string& name = hit.object->name();
    // An exempt name is skipped rather than accepted, so another element at the same point still
    // blocks the tap.
    if (name == "CameraButton" || name == "CameraFocus" || name == "InvisibleUI") continue;
    return true;
  }
  return false;
}

std::optional<float> CameraFocus::TryGet(engine::Vector3 screenPosition) const {
  if (IsClickedUI({screenPosition.x, screenPosition.y})) return std::nullopt;
  const engine::Camera* camera = mainCamera_.Get();
  if (!camera) return std::nullopt;
  engine::RayHit hit;
  if (!engine::Physics::CastRay(camera->ScreenPointToRay(screenPosition), std::numeric_limits<float>::infinity(), &hit,
                                DefaultRaycastLayers())) {
    return std::nullopt;
  }
  // From the eye, not from the near plane where the ray starts.
  return engine::Vector3::Distance(camera->transform().position(), hit.point);
}

void CameraFocus::SetOptions(ScreenshotOptionService* options) {
  // Setting the same options again keeps the one subscription. Other options, or null, drop the
  // old one first, so that a change is not handled twice.
  if (options_ == options) return;
  optionConnection_.Clear();
  options_ = options;
  if (!options) return;
  options->OnOptionValueChangedAsObservable()
      .Subscribe([this](std::pair<OptionType, bool> change) {
        if (change.first != OptionType::CameraFocus || !change.second) return;
        const engine::Vector2 screen = ScreenSize();
        FocusAsync({screen.x * 0.5f, screen.y * 0.5f, 0}, DestroyToken()).Forget();
      })
      .AddTo(optionConnection_);
}

void CameraFocus::OnUpdate() {
  // Fed also while the option is off, so that the stored press stays current: otherwise a release
  // just after switching on would be measured against an old one.
  cameraFocusInputHandler_.Update();
  const bool on = options_ && options_->GetOptionValue(OptionType::CameraFocus, false);
  auto& dof = engine::DepthOfField::Current();
  dof.active = on;
  if (on && cameraFocusInputHandler_.IsTap) {
    const engine::Vector2 at = engine::Input::primaryPointer().position;
    FocusAsync({at.x, at.y, 0}, DestroyToken()).Forget();
  }
}

void CameraFocus::OnDestroy() {
  // The subscription captures this, so it has to go before the component does.
  optionConnection_.Clear();
  if (tween_) tween_->Kill();
  // At a quit the frame loop's services may have gone first.
  if (auto* dof = engine::FrameLoop::Current().FindService<engine::DepthOfField>()) dof->active = false;
}

engine::Task<void> CameraFocus::FocusAsync(engine::Vector3 screenPosition, engine::CancellationToken ct) {
  const std::optional<float> distance = TryGet(screenPosition);
  // With no surface there is neither event nor glide, and the old distance stays. Otherwise the
  // event goes out before the glide, so subscribers need not wait for it to land.
  if (!distance) co_return;
  onFocus_.OnNext({screenPosition.x, screenPosition.y});
  auto gliding = GlideAsync(*distance, ct);
  co_await gliding;
}

engine::Task<void> CameraFocus::GlideAsync(float distance, engine::CancellationToken ct) {
  // One glide at a time: a running one lands first, the next starts from its end.
  if (tween_ && tween_->IsActive()) tween_->Complete();
  auto tween = engine::TweenTo<float>([] { return engine::DepthOfField::Current().focusDistance; },
                                      [](float d) { engine::DepthOfField::Current().focusDistance = d; }, distance,
                                      GlideSeconds);
  tween->SetLink(&object());
  tween_ = tween;
  try {
    auto waiting = tween->AwaitCompletion(ct);
    co_await waiting;
  } catch (...) {
    // Cleared only while it is still this glide's own: a later call may have stored its tween
    // during the wait, and that one must stay reachable for Complete and Kill.
    if (tween_ == tween) tween_.reset();
    throw;
  }
  if (tween_ == tween) tween_.reset();
}

}  // namespace hv
