#pragma once
// LegacyInput: the project's named input axes and buttons on the desktop (what the
// desktop sources ask by name), on top of the engine's keys, mouse and scripted names.
//
//   Axes:    "Movement X" (D/→ minus A/←), "Movement Y" (W/↑ minus S/↓), keys only, the
//            gamepad's stick is added by the sources; "Camera X", "Camera Y" (mouse
//            movement); any axis the engine knows or a test scripted.
//   Buttons: "Jump" Space, "Run" R, "Interact" E, "Jet Pack" F, "Dash" Q, "Crouch" C,
//            "SitIn" X, "Dancing" V; any button the engine knows or a test scripted.
//
// An unknown axis is reported as missing, never as an error. Main thread only.

#include <optional>
#include <string_view>

namespace hv::LegacyInput {

std::optional<float> GetAxis(std::string_view name);
bool GetButton(std::string_view name);

}  // namespace hv::LegacyInput
