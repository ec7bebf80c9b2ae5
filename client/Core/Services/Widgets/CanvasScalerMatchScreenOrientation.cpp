/*
 * Remembers the scaler's reference resolution at start, then each frame picks that size or its
 * swapped form by the screen's orientation.
 */
#include "Core/Services/Widgets/CanvasScalerMatchScreenOrientation.h"

#include "Base/ScreenUtility.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Screen.h"

namespace hv {

void CanvasScalerMatchScreenOrientation::OnStart() {
  canvasScaler_ = GetComponent<engine::CanvasScaler>();
  if (!canvasScaler_) {
    // With no scaler there is nothing to drive, so the component switches itself off.
    SetEnabled(false);
    return;
  }
  // Read once, before the first write: OnUpdate overwrites the scaler's value, so a later reading
  // could already be the swapped one.
  defaultReferenceResolution_ = canvasScaler_->referenceResolution();
}

void CanvasScalerMatchScreenOrientation::OnUpdate() {
  if (!canvasScaler_) return;
  const engine::Vector2 r = defaultReferenceResolution_;
  // An authored 1920 x 1080 becomes 1080 x 1920 in portrait.
  const engine::Vector2 wanted = ScreenUtility::GetScreenOrientationIsLandscape() ? r : engine::Vector2{r.y, r.x};
  // The scaler refits the canvas on every set, so only a change is written.
  const engine::Vector2 now = canvasScaler_->referenceResolution();
  if (now.x != wanted.x || now.y != wanted.y) canvasScaler_->SetReferenceResolution(wanted);
}

}  // namespace hv
