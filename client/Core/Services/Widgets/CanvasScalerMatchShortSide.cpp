/*
 * Compares the screen's shape with the scaler's reference each frame and sets the match to width
 * or height.
 */
#include "Core/Services/Widgets/CanvasScalerMatchShortSide.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Screen.h"

namespace hv {

void CanvasScalerMatchShortSide::OnStart() { canvasScaler_ = GetComponent<engine::CanvasScaler>(); }

void CanvasScalerMatchShortSide::OnUpdate() {
  if (!canvasScaler_) return;
  const engine::Vector2 r = canvasScaler_->referenceResolution();
  const auto w = static_cast<float>(engine::Screen::width());
  const auto h = static_cast<float>(engine::Screen::height());
  // 0 matches the width, 1 the height. With a 1080 x 1920 reference (1.78), a 1080 x 2400 screen
  // (2.22) gives 0; an equal ratio gives 1.
  const float match = h / w > r.y / r.x ? 0.f : 1.f;
  if (canvasScaler_->matchWidthOrHeight() != match) canvasScaler_->SetMatchWidthOrHeight(match);
}

}  // namespace hv
