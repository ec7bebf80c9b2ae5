/*
 * Merges gamepad state with the named keys and axes, after checking at each public query that no
 * dialog is displayed. Bools are true if either device says so, while the movement vector is the
 * sum of stick and keys. Running is partly derived from that vector, so GetBool depends on
 * MovementVector as well as on the buttons.
 */
#include "Core/Players/Input/PCInputHandlerForMultiple.h"

#include "Core/Records/Constants/ActionName.h"
#include "Core/Players/Input/LegacyInput.h"

#include "View/UI/DefaultDialogLoader.h"
#include "View/UI/DialogService.h"

#include "engine/Input/Input.h"

#include <cmath>

namespace hv {

bool PCInputHandlerForMultiple::IsControlEnabled(DialogService* dialogs) {
  // No dialog service means no dialog can be open.
  if (!dialogs) return true;
  auto* loader = dialogs->DialogLoaderAsDefault();
  // Without a default loader there is no list to inspect, and the controls count as on.
  return !loader || loader->CurrentDisplayedDialogList().empty();
}

const engine::Gamepad* PCInputHandlerForMultiple::CurrentGamepad() const {
  const auto& pad = engine::Input::gamepad();
  return pad.connected ? &pad : nullptr;
}

bool PCInputHandlerForMultiple::GamepadBool(const engine::Gamepad& pad, std::string_view actionName) const {
  using engine::GamepadButton;
  auto held = [&pad](GamepadButton b) { return pad.button(b).held; };
  // Tests one axis for a magnitude within 0.1 of 1: -0.95 is off by 0.05 and passes, 0.85 is off
  // by 0.15 and fails. A diagonal of (0.7, 0.7) therefore does not count as full.
  auto full = [](float v) { return std::abs(std::abs(v) - 1.f) < 0.1f; };
  switch (ActionName::ConvertNameToType(actionName)) {
    case ActionType::Jump: return held(GamepadButton::South);
    case ActionType::Run: return full(pad.leftStick.x) || full(pad.leftStick.y);
    case ActionType::Dash: return held(GamepadButton::West);
    // Each action is tested by itself, so a chord does not mask its single buttons: East with
    // South answers true for both SitIn and Jump.
    case ActionType::Crouch: return held(GamepadButton::East) && held(GamepadButton::North);
    case ActionType::SitIn: return held(GamepadButton::East) && held(GamepadButton::South);
    case ActionType::Dancing: return held(GamepadButton::Start);
    default: return false;
  }
}

bool PCInputHandlerForMultiple::GetBool(std::string_view actionName) {
  if (!IsControlEnabled(dialogs_)) return false;
  if (const auto* pad = CurrentGamepad(); pad && GamepadBool(*pad, actionName)) return true;
  // With Left Shift held this is skipped and the named button below decides, which is how walking
  // and a forced run coexist.
  if (actionName == ActionName::Run && !engine::Input::GetKey(engine::Key::LeftShift) &&
      MovementVector(ActionName::Movement).squaredLength() >= kInputVectorEpsilon) {
    return true;
  }
  return LegacyInput::GetButton(actionName);
}

float PCInputHandlerForMultiple::GetFloat(std::string_view actionName) {
  if (!IsControlEnabled(dialogs_)) return 0.f;
  return LegacyInput::GetAxis(actionName).value_or(0.f);
}

engine::Vector2 PCInputHandlerForMultiple::GetVector2(std::string_view actionName) {
  if (!IsControlEnabled(dialogs_)) return {};
  return MovementVector(actionName);
}

// Does not check for dialogs itself; callers must have done so.
engine::Vector2 PCInputHandlerForMultiple::MovementVector(std::string_view actionName) {
  auto it = vector2Actions_.find(actionName);
  if (it == vector2Actions_.end()) {
    std::string name(actionName);
    // The two axis names are built once per action and then reused, for example "Movement" gives
    // "Movement X" and "Movement Y".
    it = vector2Actions_.emplace(name, AxisNames{name + " X", name + " Y"}).first;
  }
  engine::Vector2 value;
  if (const auto* pad = CurrentGamepad(); pad && actionName == ActionName::Movement) value = pad->leftStick;
  const auto x = LegacyInput::GetAxis(it->second.x);
  const auto y = LegacyInput::GetAxis(it->second.y);
  // Both axes must be known, otherwise neither is added. The sum is not limited to length 1: a
  // stick at (1, 0) plus axes of (1, 0) gives (2, 0).
  if (x && y) value = value + engine::Vector2{*x, *y};
  return value;
}

}  // namespace hv
