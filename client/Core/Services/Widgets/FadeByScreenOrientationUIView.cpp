/*
 * Polls the orientation on each update and starts a fade when the wanted visibility changes.
 */
#include "Core/Services/Widgets/FadeByScreenOrientationUIView.h"

#include "engine/UI/Screen.h"

namespace hv {

void FadeByScreenOrientationUIView::OnUpdate() {
  const auto orientation = engine::Screen::orientation();
  const bool landscape = orientation == engine::ScreenOrientation::LandscapeLeft ||
                         orientation == engine::ScreenOrientation::LandscapeRight;
  const bool wanted = landscape ? isVisibleInLandscape_ : isVisibleInPortrait_;
  // Without this check a new fade would cut off the running one every frame.
  if (wanted == isCurrentVisible_) return;
  isCurrentVisible_ = wanted;
  PlayFade(wanted, duration_);
}

}  // namespace hv
