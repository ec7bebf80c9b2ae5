/*
 * Places a pivot on the avatar and turns touch input into moves of that pivot and its camera.
 * StartStep attaches the pivot and records the rest positions that ResetCameraPosition later
 * restores. Drags arrive as events and go to Rotate or Pan, while the pinch is polled each frame
 * in FrameStep. The three gestures share the zoom and the two angles, so a reset has to restore
 * fields and transforms together.
 */
#include "Core/UI/Customize/RotateCharacterViewBase.h"

#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "engine/Input/Input.h"
#include "engine/Math/Quaternion.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"

#include <algorithm>
#include <cmath>

namespace hv {

// A copy takes the tuning values but no parts, angles or rest positions, so it needs its own
// SetParts before it starts.
RotateCharacterViewBase::RotateCharacterViewBase(const RotateCharacterViewBase& other)
    : engine::Behaviour(other),
      rotationSensitivity(other.rotationSensitivity),
      moveSensitivity(other.moveSensitivity),
      zoomSensitivity(other.zoomSensitivity),
      zoomSensitivityMobile(other.zoomSensitivityMobile),
      cameraPivotScale(other.cameraPivotScale) {}

void RotateCharacterViewBase::SetParts(const Parts& parts) {
  cameraPivot_ = parts.cameraPivot;
  viewCamera_ = parts.viewCamera;
  imageRectTransform_ = parts.imageRectTransform;
  loadingImage_ = parts.loadingImage;
}

// SetParts must come first: the camera's transform is fetched here, and the gestures do nothing to
// the camera without it. The rest positions are read before a gesture can change them.
void RotateCharacterViewBase::StartStep() {
  if (auto* camera = viewCamera_.Get()) cameraTransform_ = &camera->object().transform();
  if (auto* pivot = cameraPivot_.Get()) {
    if (auto* player = PlayerTransform()) pivot->SetParent(player, false);
  }
  SetCameraPivotTransform();
  canvasScaler_ = object().GetComponentInParent<engine::CanvasScaler>(true);
  if (auto* camera = cameraTransform_.Get()) defaultCameraPosition_ = camera->localPosition();
  if (auto* image = imageRectTransform_.Get()) defaultImagePosition_ = image->anchoredPosition();
}

// Bounds are in world space, so the root's y is subtracted: with the root at 2 and renderer tops
// at 3.1 and 3.7 the height is 1.7. A missing avatar or pivot, or no renderers, gives 0.
float RotateCharacterViewBase::PlayerHeight() const {
  auto* customize = Customize();
  auto* player = PlayerTransform();
  engine::Transform* pivot = customize ? customize->PlayerPivotTransform() : nullptr;
  if (!pivot || !player) return 0.f;
  const float base = player->position().y;
  float height = 0.f;
  for (auto* renderer : pivot->owner()->GetComponentsInChildren<engine::Renderer>(true)) {
    height = std::max(height, renderer->bounds().max().y - base);
  }
  return height;
}

// For a height of 1.7 and the default scale, the pivot sits 0.969 above the root with a scale of
// 0.51. Height 0 puts it at the root with zero scale.
void RotateCharacterViewBase::SetCameraPivotTransform() {
  auto* pivot = cameraPivot_.Get();
  if (!pivot) return;
  const float h = PlayerHeight();
  pivot->SetLocalPosition({0.f, 0.57f * h, 0.f});
  pivot->SetLocalRotation(engine::Quaternion::Identity());
  pivot->SetLocalScale(cameraPivotScale * h);
}

void RotateCharacterViewBase::OnPointerEnter(engine::PointerEventData&) { isSelected_ = true; }
void RotateCharacterViewBase::OnPointerExit(engine::PointerEventData&) { isSelected_ = false; }

// The earlier finger distance is rebuilt from each touch's delta, so nothing is kept between
// frames. Dividing by the screen diagonal makes the pinch independent of resolution: on 1200 by
// 1600 (diagonal 2000), fingers going from 200 to 300 pixels apart add 10 * 100 / 2000 = 0.5 to
// the zoom.
void RotateCharacterViewBase::FrameStep() {
  if (!isSelected_ || engine::Input::touchCount() != 2) return;
  const engine::Touch a = engine::Input::GetTouch(0);
  const engine::Touch b = engine::Input::GetTouch(1);
  const float now = (a.position - b.position).magnitude();
  const float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const float diagonal = std::sqrt(w * w + h * h);
  if (diagonal <= 0.f) return;
  const float zoom = zoomIntensity_ + zoomSensitivityMobile * (now - before) / diagonal;
  zoomIntensity_ = std::clamp(zoom, ZoomIntensityMin, ZoomIntensityMax);
  if (auto* camera = cameraTransform_.Get()) {
    engine::Vector3 p = camera->localPosition();
    // Zoom divides the rest distance: a rest z of -3 becomes -2 at zoom 1.5. The clamp keeps the
    // divisor at 0.5 or more.
    p.z = defaultCameraPosition_.z / zoomIntensity_;
    camera->SetLocalPosition(p);
  }
}

// Other touch counts do nothing, including a drag reported with no touches.
void RotateCharacterViewBase::OnDrag(engine::PointerEventData& e) {
  const int touches = engine::Input::touchCount();
  if (touches == 1) Rotate(e.delta);
  else if (touches == 2) Pan(e.delta / static_cast<float>(touches));
}

float RotateCharacterViewBase::ReferenceScale() const {
  const float screenHeight = static_cast<float>(engine::Screen::height());
  auto* scaler = canvasScaler_.Get();
  if (!scaler || screenHeight <= 0.f) return 1.f;
  // With a reference height of 1080 on a 2160 pixel screen this is 0.5, so a 100 pixel drag at
  // sensitivity 0.5 turns the view 25 degrees.
  return scaler->referenceResolution().y / screenHeight;
}

void RotateCharacterViewBase::Rotate(engine::Vector2 delta) {
  const float s = rotationSensitivity * ReferenceScale();
  // longitude_ is the tilt about the right axis and latitude_ the turn about the vertical. The
  // tilt is applied first and the turn second, which keeps the view from rolling.
  longitude_ = std::clamp(longitude_ + delta.y * s, -90.f, 90.f);
  latitude_ += delta.x * s;
  if (auto* pivot = cameraPivot_.Get()) {
    pivot->SetLocalRotation(engine::Quaternion::AngleAxis(latitude_, engine::Vector3::Up()) *
                            engine::Quaternion::AngleAxis(longitude_, engine::Vector3::Right()));
  }
}

void RotateCharacterViewBase::Pan(engine::Vector2 delta) {
  auto* pivot = cameraPivot_.Get();
  auto* camera = cameraTransform_.Get();
  if (!pivot || !camera) return;
  // Dividing by the zoom shortens the move as the view gets closer: at zoom 2 the same drag moves
  // half as far.
  const float s = moveSensitivity * ReferenceScale() / zoomIntensity_;
  const engine::Vector3 up = camera->up();
  const engine::Vector3 right = camera->right();
  const engine::Vector3 cameraBefore = camera->position();
  // With the camera's up at (0, 0.8, 0.6) and a move of 1 along it, the pivot rises 1 / 0.8 =
  // 1.25, which measured along the camera's up is again 1. A v.y of 0 would divide by zero, so the
  // pivot then stays.
  const engine::Vector3 v = up * (-s * delta.y);
  // Up by the length that keeps the pivot level with the camera's vertical move.
  if (v.y != 0.f) pivot->SetPosition(pivot->position() + engine::Vector3::Up() * (v.squaredLength() / v.y));
  // Set from the position saved before the pivot moved, so a camera carried along by the pivot is
  // not shifted twice.
  camera->SetPosition(cameraBefore - (right * delta.x + up * delta.y) * s);
}

// The angles and zoom must return with the transforms, or the next drag or pinch would jump back
// to the old view.
void RotateCharacterViewBase::ResetCameraPosition() {
  SetCameraPivotTransform();
  if (auto* image = imageRectTransform_.Get()) image->SetAnchoredPosition(defaultImagePosition_);
  if (auto* camera = cameraTransform_.Get()) camera->SetLocalPosition(defaultCameraPosition_);
  longitude_ = 0.f;
  latitude_ = 0.f;
  zoomIntensity_ = 1.f;
}

void RotateCharacterViewBase::StartLoading() {
  if (auto* camera = viewCamera_.Get()) camera->SetEnabled(false);
  if (auto* loading = loadingImage_.Get()) loading->SetActiveLoadingImage(true);
}

// Calls are not counted, so one EndLoading ends several StartLoading calls. The reset comes after
// loading because it measures the height of the avatar as it is now.
void RotateCharacterViewBase::EndLoading() {
  if (auto* camera = viewCamera_.Get()) camera->SetEnabled(true);
  if (auto* loading = loadingImage_.Get()) loading->SetActiveLoadingImage(false);
  ResetCameraPosition();
}

void RotateCharacterViewBase::OnDestroy() {
  // The pivot lives under the avatar by now; it goes with the preview, not with the avatar.
  if (auto* pivot = cameraPivot_.Get()) engine::Destroy(pivot->owner());
  engine::Behaviour::OnDestroy();
}

}  // namespace hv
