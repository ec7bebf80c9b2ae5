/*
 * Compares the screen's safe area with the last one seen on each update and refits the rectangle
 * when they differ.
 */
#include "View/UI/SafeArea.h"

#include "Base/RectTransformExtensions.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Screen.h"

namespace hv {

void SafeArea::OnStart() { AreaApplier::OnStart(); }

void SafeArea::Apply() { AreaApplier::Apply(); }

void SafeArea::OnUpdate() {
  const engine::Rect area = engine::Screen::safeArea();
  if (area == lastSafeArea_) return;
  // Remembered before applying, so one change causes one refit.
  lastSafeArea_ = area;
  Apply();
}

void SafeArea::ApplyArea() { RectTransformExtensions::ApplySafeArea(rectTransform(), *canvas()); }

}  // namespace hv
