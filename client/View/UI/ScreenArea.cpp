/*
 * Fits the rectangle to the whole screen through its canvas.
 */
#include "View/UI/ScreenArea.h"

#include "Base/RectTransformExtensions.h"

namespace hv {

void ScreenArea::ApplyArea() { RectTransformExtensions::ApplyScreenArea(rectTransform(), *canvas()); }

}  // namespace hv
