/*
 * Polls the screen's orientation every frame and switches two lists of objects when it differs
 * from the remembered one. OnStart applies the remembered value, and OnUpdate corrects it if the
 * screen disagrees.
 */
#include "Core/Services/Widgets/ActivateByScreenOrientationUIView.h"

#include "Base/ScreenUtility.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"

namespace hv {

namespace {

ScreenOrientationType ScreenOrientationNow() {
  return ScreenUtility::GetScreenOrientationIsLandscape() ? ScreenOrientationType::Landscape
                                                          : ScreenOrientationType::Portrait;
}

}  // namespace

void ActivateByScreenOrientationUIView::SetLandscapeObjects(std::vector<engine::SceneObject*> objects) {
  // Storing a list switches nothing by itself; it takes effect at the next ApplyOrientation, which
  // runs at start and on a change of orientation.
  landscapeObjects_.assign(objects.begin(), objects.end());
}

void ActivateByScreenOrientationUIView::SetPortraitObjects(std::vector<engine::SceneObject*> objects) {
  portraitObjects_.assign(objects.begin(), objects.end());
}

void ActivateByScreenOrientationUIView::OnStart() { ApplyOrientation(); }

void ActivateByScreenOrientationUIView::OnUpdate() {
  const ScreenOrientationType now = ScreenOrientationNow();
  if (now == currentOrientation_) return;
  // Must be stored before the call, because ApplyOrientation reads the member and not the screen.
  currentOrientation_ = now;
  ApplyOrientation();
}

void ActivateByScreenOrientationUIView::ApplyOrientation() {
  const bool landscape = currentOrientation_ == ScreenOrientationType::Landscape;
  for (const auto& o : portraitObjects_) {
    // Entries may be null or refer to an object that has since been destroyed; those are skipped.
    if (o) o->SetActive(!landscape);
  }
  for (const auto& o : landscapeObjects_) {
    if (o) o->SetActive(landscape);
  }
}

}  // namespace hv
