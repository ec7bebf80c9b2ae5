#pragma once
// Marks that follow things in the world (a facility's upgrade icon) are drawn on a
// screen canvas below the HUD's; where one would lie under a HUD control (a button, the
// open chat's text field) it is half hidden and its taps go to the control. Such a mark
// steps aside instead:
//
//   const bool covered = hv::screen_cover::IsCoveredByButtonsAbove(iconRect, layerOrder);
//   group->SetAlpha(covered ? 0.f : 1.f);
//
// Only root canvases in a screen-space mode count, with a sorting order above
// `sortingOrder`; a control counts while it is active and not under a faded-out group.

#include "engine/Math/Rect.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace hv::screen_cover {

bool IsCoveredByButtonsAbove(const engine::Rect& screenRect, int sortingOrder);
bool IsCoveredByButtonsAbove(const engine::RectTransform& rect, int sortingOrder);

}  // namespace hv::screen_cover
