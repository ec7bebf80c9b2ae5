/*
 * Anchors the chosen edges of a rectangle to the screen's safe area. OnCreate records the authored
 * anchors and offsets, and Adjust starts from these rather than from its last result, so it can
 * run any number of times.
 */
#include "Core/Services/Widgets/SafeAreaAdjuster.h"

#include "Base/ScreenUtility.h"
#include "engine/Core/FrameLoop.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"

namespace hv {

void SafeAreaAdjuster::OnCreate() {
  const auto* rt = engine::RectTransform::Of(&object());
  if (!rt) return;
  offsetMin_ = rt->offsetMin();
  offsetMax_ = rt->offsetMax();
  anchorMin_ = rt->anchorMin();
  anchorMax_ = rt->anchorMax();
}

void SafeAreaAdjuster::OnStart() {
  isLandscape_ = ScreenUtility::GetScreenOrientationIsLandscape();
  Adjust();
}

void SafeAreaAdjuster::OnUpdate() {
  const int64_t frame = engine::Time::frameCount();
  // Checked before the orientation, so a rotation seen in frame 10 is applied in frame 11; the
  // comparison also catches up if that exact frame had no update.
  if (adjustAtFrame_ >= 0 && frame >= adjustAtFrame_) {
    adjustAtFrame_ = -1;
    Adjust();
  }
  const bool landscape = ScreenUtility::GetScreenOrientationIsLandscape();
  if (landscape == isLandscape_) return;
  isLandscape_ = landscape;
  // The safe area of the new orientation is only reported from the next frame on.
  adjustAtFrame_ = frame + 1;
}

void SafeAreaAdjuster::Adjust() {
  auto* rt = engine::RectTransform::Of(&object());
  if (!rt) return;
  const engine::Rect s = engine::Screen::safeArea();
  const auto w = static_cast<float>(engine::Screen::width());
  const auto h = static_cast<float>(engine::Screen::height());
  engine::Vector2 min = anchorMin_;
  engine::Vector2 max = anchorMax_;
  // Pixels become fractions of the screen: a safe area from 0 to 2300 on a height of 2400 gives a
  // top anchor of about 0.958.
  if (left_) min.x = s.x / w;
  if (bottom_) min.y = s.y / h;
  if (right_) max.x = (s.x + s.width) / w;
  if (top_) max.y = (s.y + s.height) / h;
  rt->SetAnchorMin(min);
  rt->SetAnchorMax(max);
  rt->SetOffsetMin(offsetMin_);
  rt->SetOffsetMax(offsetMax_);
}

}  // namespace hv
