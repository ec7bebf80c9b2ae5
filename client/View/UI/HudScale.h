#pragma once
// The scale of the area scene's HUD canvases: each scales from the same reference
// resolution, matching width and height half and half, so that canvases laid out
// beside one another keep clear of each other at every screen size.

#include "engine/Math/Vector2.h"

namespace hv {

inline constexpr engine::Vector2 kHudReferenceResolution{1280, 720};
inline constexpr float kHudMatchWidthOrHeight = 0.5f;

}  // namespace hv
