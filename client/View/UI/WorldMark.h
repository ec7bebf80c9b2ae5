#pragma once
// WorldMark: a tappable mark that belongs to a thing in the world (a facility's upgrade),
// drawn so that it never reads as one of the HUD's buttons: a small round badge of its
// own colour with a white rim, a white glyph, and a pointer at its foot toward the thing.
//
//   engine::Button* mark = hv::world_mark::Make("FacilityUpgradeIcon_mill", layer,
//                                               hv::world_mark::kUpgradeGlyph);
//   rect.SetAnchoredPosition(overTheThing);   // the badge's centre; the pointer hangs below
//
// The mark's own rectangle is the badge's: the pointer hangs below it and takes no taps.
// Main thread only.

#include "engine/Math/Color.h"
#include "engine/UI/Button.h"

#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}  // namespace engine

namespace hv::world_mark {

inline constexpr std::string_view kShape = "Packages/com.halvern.view/Runtime/Sprites/AutoRegistered/UI/Hud/mark.png";
inline constexpr std::string_view kUpgradeGlyph =
    "Packages/com.halvern.view/Runtime/Sprites/AutoRegistered/UI/Hud/icon_arrow_up.png";
// Amber: apart from the HUD's blue and from the world's greens, greys and browns.
inline constexpr engine::Color kColor = engine::Color8(242, 158, 24, 255).ToColor();
// The badge's side in canvas units, half a HUD button's.
inline constexpr float kSide = 44;

engine::Button* Make(const std::string& name, engine::SceneObject* parent, std::string_view glyphAddress,
                     engine::Color color = kColor);

}  // namespace hv::world_mark
