/*
 * Places UI rectangles from presets and from screen areas. Presets become vectors through the
 * preset helpers, and screen points are converted by the parent rectangle with the camera that
 * suits the canvas. ApplyRect fits a rectangle by converting two opposite corners of the area; the
 * safe-area and full-screen versions only choose that area.
 */
#include "Base/RectTransformExtensions.h"

#include "engine/UI/Screen.h"

namespace hv {

using engine::Vector2;

namespace {

// A missing parent and a failed conversion both give (0, 0), which is also a valid point, so
// callers can't tell the cases apart.
Vector2 ToParentLocal(const engine::RectTransform* parent, const engine::Camera* camera, Vector2 screenPoint) {
  Vector2 local;
  if (parent == nullptr || !parent->ScreenPointToLocalPoint(screenPoint, camera, local)) return {};
  return local;
}

// The division is done on whole numbers before the cast: a height of 2341 gives 1170, not 1170.5.
float HalfWidth() { return static_cast<float>(engine::Screen::width() / 2); }
float HalfHeight() { return static_cast<float>(engine::Screen::height() / 2); }

}  // namespace

void RectTransformExtensions::SetAnchors(engine::RectTransform& source, AnchorPreset preset) {
  source.SetAnchorMin(AnchorPresetExtensions::ToMinVector(preset));
  source.SetAnchorMax(AnchorPresetExtensions::ToMaxVector(preset));
}

void RectTransformExtensions::SetPivot(engine::RectTransform& source, PivotPreset preset) {
  source.SetPivot(PivotPresetExtensions::ToVector(preset));
}

// In overlay mode the result is null even if the canvas has a world camera assigned.
engine::Camera* RectTransformExtensions::GetCameraByRenderMode(const engine::Canvas& canvas) {
  return canvas.renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr : canvas.worldCamera();
}

// Only the parent counts; rt's own anchors, pivot and scale don't affect the result.
Vector2 RectTransformExtensions::GetLocalPointScreen(const engine::RectTransform& rt, const engine::Canvas& canvas,
                                                     Vector2 screenPoint) {
  return ToParentLocal(rt.parentRect(), GetCameraByRenderMode(canvas), screenPoint);
}

Vector2 RectTransformExtensions::GetLocalPointScreenMiddleCenter(const engine::RectTransform& rt,
                                                                 const engine::Canvas& canvas) {
  return GetLocalPointScreen(rt, canvas, {HalfWidth(), HalfHeight()});
}

Vector2 RectTransformExtensions::GetLocalPointScreenTopCenter(const engine::RectTransform& rt,
                                                              const engine::Canvas& canvas) {
  return GetLocalPointScreen(rt, canvas, {HalfWidth(), static_cast<float>(engine::Screen::height())});
}

Vector2 RectTransformExtensions::GetLocalPointScreenBottomCenter(const engine::RectTransform& rt,
                                                                 const engine::Canvas& canvas) {
  return GetLocalPointScreen(rt, canvas, {HalfWidth(), 0.f});
}

Vector2 RectTransformExtensions::GetLocalPointScreenMiddleLeft(const engine::RectTransform& rt,
                                                               const engine::Canvas& canvas) {
  return GetLocalPointScreen(rt, canvas, {0.f, HalfHeight()});
}

Vector2 RectTransformExtensions::GetLocalPointScreenMiddleRight(const engine::RectTransform& rt,
                                                                const engine::Canvas& canvas) {
  return GetLocalPointScreen(rt, canvas, {static_cast<float>(engine::Screen::width()), HalfHeight()});
}

// For the full screen on a 1080 x 1920 overlay canvas with a centred pivot, the corners become
// (-540, -960) and (540, 960), which gives size (1080, 1920) and position (-540, -960).
void RectTransformExtensions::ApplyRect(engine::RectTransform& rt, const engine::Canvas& canvas, engine::Rect rect) {
  const engine::Camera* camera = GetCameraByRenderMode(canvas);
  const engine::RectTransform* parent = rt.parentRect();
  // Both anchors on one point make the size delta the real size; with stretched anchors it would
  // be added to the parent's extent.
  rt.SetAnchorMin({0.5f, 0.5f});
  rt.SetAnchorMax({0.5f, 0.5f});
  rt.SetPivot({0.f, 0.f});
  // Resets the depth too, which the two-component position set at the end doesn't carry.
  rt.SetAnchoredPosition3D({0.f, 0.f, 0.f});
  rt.SetLocalScale({1.f, 1.f, 1.f});
  const Vector2 lower = ToParentLocal(parent, camera, {rect.xMin(), rect.yMin()});
  const Vector2 upper = ToParentLocal(parent, camera, {rect.xMin() + rect.width, rect.yMin() + rect.height});
  const Vector2 size = upper - lower;
  rt.SetSizeDelta(size);
  // With pivot (0, 0) the second term is zero and the position is the lower corner; the term keeps
  // the formula valid for another pivot.
  rt.SetAnchoredPosition(lower + Vector2::Scale(size, rt.pivot()));
}

// Fitted once to the current safe area; after a change of the screen it has to be called again.
void RectTransformExtensions::ApplySafeArea(engine::RectTransform& rt, const engine::Canvas& canvas) {
  ApplyRect(rt, canvas, engine::Screen::safeArea());
}

void RectTransformExtensions::ApplyScreenArea(engine::RectTransform& rt, const engine::Canvas& canvas) {
  ApplyRect(rt, canvas,
            engine::Rect(0.f, 0.f, static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height())));
}

}  // namespace hv
