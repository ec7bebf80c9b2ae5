/*
 * Compares the engine's current orientation with the two landscape values; other values give
 * false.
 */
#include "Base/ScreenUtility.h"

#include "engine/UI/Screen.h"

namespace hv {

bool ScreenUtility::GetScreenOrientationIsLandscape() {
  const auto o = engine::Screen::orientation();
  return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight;
}

}  // namespace hv
