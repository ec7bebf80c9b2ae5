#pragma once
// The scale of the area scene's HUD canvases and their grid: each scales from the same
// reference resolution, matching width and height half and half, so that canvases laid
// out beside one another keep clear of each other at every screen size.

#include "engine/Math/Vector2.h"

namespace hv {

inline constexpr engine::Vector2 kHudReferenceResolution{1280, 720};
inline constexpr float kHudMatchWidthOrHeight = 0.5f;

// The HUD's grid, in points of those canvases: the margin to the screen's edges, a
// button's side and the gap between buttons. The games' own parts keep to it.
inline constexpr float kHudMargin = 20;
inline constexpr float kHudButtonSize = 88;
inline constexpr float kHudGap = 8;
inline constexpr float kHudStep = kHudButtonSize + kHudGap;
// The top of the HUD's chat panel, open, above the safe area's foot: a game's controls
// that share the lower left keep above it where they cannot keep beside it.
inline constexpr float kHudChatPanelTop = 454;
// The voice's counter and meters, in the row over the bottom one at the right: their
// left end from the safe area's right edge, and their top.
inline constexpr float kHudVoiceCountersLeft = 300;
inline constexpr float kHudVoiceCountersTop = kHudMargin + kHudStep + 40;

}  // namespace hv
