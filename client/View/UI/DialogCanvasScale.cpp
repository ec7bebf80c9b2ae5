/*
 * Computes a scale from the screen size and sets it on the sibling canvas, on enabling and again
 * whenever the screen's version number changes.
 */
#include "View/UI/DialogCanvasScale.h"

#include "View/UI/HudScale.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Screen.h"

#include <algorithm>
#include <cmath>

namespace hv {

float DialogCanvasScale::ScaleFor(engine::Vector2 screen) {
  // A zero or negative side has no usable logarithm.
  if (screen.x <= 0 || screen.y <= 0) return 1.f;
  // As a canvas scaler matching width and height by the HUD's weight.
  const float byWidth = std::log2(screen.x / kHudReferenceResolution.x);
  const float byHeight = std::log2(screen.y / kHudReferenceResolution.y);
  // Blending logarithms lets opposite ratios cancel: 720x1280 gives 0.5625 and 1.78, hence 1 at
  // equal weight.
  const float scale = std::exp2(byWidth + (byHeight - byWidth) * kHudMatchWidthOrHeight);
  return std::min(1.f, scale);
}

void DialogCanvasScale::OnEnable() { Apply(); }

void DialogCanvasScale::OnUpdate() {
  if (engine::Screen::Version() != applied_) Apply();
}

void DialogCanvasScale::Apply() {
  // Noted even without a canvas, so one added later waits for the next change or enabling.
  applied_ = engine::Screen::Version();
  if (auto* canvas = GetComponent<engine::Canvas>()) {
    canvas->SetScaleFactor(
        ScaleFor({static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())}));
  }
}

}  // namespace hv
