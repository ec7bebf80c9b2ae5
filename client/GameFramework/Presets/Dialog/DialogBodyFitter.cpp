/*
 * Sizes a dialog body from its content, then remembers the screen version and canvas scale it
 * used. A late update compares both and fits again only when one differs, so a change of the
 * content's size alone needs a call to Apply.
 */
#include "GameFramework/Presets/Dialog/DialogBodyFitter.h"

#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

void DialogBodyFitter::OnCreate() {
  engine::Behaviour::OnCreate();
  canvas_ = object().GetComponentInParent<engine::Canvas>(true);
  Apply();
}

void DialogBodyFitter::OnLateUpdate() {
  // The canvas takes the new screen's scale in its own update: both are compared.
  const float scale = canvas_ ? canvas_->scaleFactor() : 1.f;
  if (engine::Screen::Version() != fittedScreen_ || scale != fittedScale_) Apply();
}

engine::Vector2 DialogBodyFitter::Fit(engine::Vector2 wanted, int screenWidth, int screenHeight, float scaleFactor,
                                      engine::ScreenOrientation orientation) const {
  // Only upright portrait takes the portrait pair; every other value, automatic
  // rotation included, the landscape one.
  const bool portrait = orientation == engine::ScreenOrientation::Portrait;
  const float maxWidth = portrait ? maxWidthInPortrait : maxWidthInLandscape;
  const float maxHeight = portrait ? maxHeightInPortrait : maxHeightInLandscape;
  // Screen pixels are divided by the scale to get canvas units; a zero or negative scale counts as
  // 1.
  const float scale = scaleFactor > 0 ? scaleFactor : 1.f;
  // In portrait at 1080 x 1920 and scale 1, a wanted 1200 x 600 becomes 864 x 600: the width stops
  // at 0.8 * 1080, below the maximum of 980.
  return {std::min({wanted.x, maxRatioToScreen * static_cast<float>(screenWidth) / scale, maxWidth}),
          std::min({wanted.y, maxRatioToScreen * static_cast<float>(screenHeight) / scale, maxHeight})};
}

void DialogBodyFitter::Apply() {
  auto* content = content_.Get();
  auto* own = engine::RectTransform::Of(&object());
  // Returning before the two values are recorded makes the late update try again until the content
  // is set.
  if (!content || !own) return;
  const float scale = canvas_ ? canvas_->scaleFactor() : 1.f;
  fittedScreen_ = engine::Screen::Version();
  fittedScale_ = scale;
  const engine::Vector2 size = Fit(content->rect().size(), engine::Screen::width(), engine::Screen::height(), scale,
                                   engine::Screen::orientation());
  own->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
  own->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
}

}  // namespace hv
