#pragma once
// RectTransformExtensions: sets UI rectangles' anchors and pivots from presets,
// converts screen points into a rectangle's parent space, and fits a rectangle
// exactly over a screen area (the safe area, the whole screen, any pixel rectangle).
//
//   hv::RectTransformExtensions::SetAnchors(rt, hv::AnchorPreset::StretchAll);
//   hv::RectTransformExtensions::ApplySafeArea(rt, *canvas);   // covers the safe area
//
// Screen points are pixels, origin bottom left. Every rectangle passed for a
// conversion or a fit has a UI rectangle as its parent. Main thread only.

#include "Base/AnchorPreset.h"
#include "Base/PivotPreset.h"

#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

namespace hv {

class RectTransformExtensions {
 public:
  static void SetAnchors(engine::RectTransform& source, AnchorPreset preset);
  static void SetPivot(engine::RectTransform& source, PivotPreset preset);

  // None for a screen-space overlay canvas, else the canvas's world camera.
  static engine::Camera* GetCameraByRenderMode(const engine::Canvas& canvas);

  // The screen point in the local space of rt's parent; (0, 0) when it cannot be
  // converted.
  static engine::Vector2 GetLocalPointScreen(const engine::RectTransform& rt, const engine::Canvas& canvas,
                                             engine::Vector2 screenPoint);
  // The halves are whole pixels: a width of 1081 gives 540.
  static engine::Vector2 GetLocalPointScreenMiddleCenter(const engine::RectTransform& rt, const engine::Canvas& canvas);
  static engine::Vector2 GetLocalPointScreenTopCenter(const engine::RectTransform& rt, const engine::Canvas& canvas);
  static engine::Vector2 GetLocalPointScreenBottomCenter(const engine::RectTransform& rt, const engine::Canvas& canvas);
  static engine::Vector2 GetLocalPointScreenMiddleLeft(const engine::RectTransform& rt, const engine::Canvas& canvas);
  static engine::Vector2 GetLocalPointScreenMiddleRight(const engine::RectTransform& rt, const engine::Canvas& canvas);

  // Centre anchors, pivot (0, 0), scale 1, and the size and position that cover the
  // screen rectangle (pixels) exactly.
  static void ApplyRect(engine::RectTransform& rt, const engine::Canvas& canvas, engine::Rect rect);
  static void ApplySafeArea(engine::RectTransform& rt, const engine::Canvas& canvas);
  static void ApplyScreenArea(engine::RectTransform& rt, const engine::Canvas& canvas);
};

}  // namespace hv
