/*
 * Answers the raid's polled input by action name, asking a connected gamepad first and then the
 * keyboard and mouse. Clicks arrive as events between polls, so OnClick stores them in two flags:
 * GetBool consumes the attack click, KeyboardFloat the right click. Keys and pad buttons are read
 * straight from the current frame.
 */
#include "Core/Games/Raid/RaidBattleInputHandlerPC.h"

#include "View/UI/DialogService.h"

#include "Base/ServiceLocator.h"

#include "engine/Input/Input.h"

namespace hv {

using engine::GamepadButton;
using engine::Input;
using engine::Key;

// Without a drag detector only keys and pad answer, unless OnClick is called directly. The
// listener captures this, which is why the destructor must dispose the subscription.
RaidBattleInputHandlerPC::RaidBattleInputHandlerPC(DragDetector* dragDetector, DialogService* dialogs)
    : dialogs_(dialogs) {
  if (!dragDetector) return;
  clickSubscription_ = dragDetector->OnClickEvent.AddListener([this](engine::PointerEventData&) { OnClick(); });
}

RaidBattleInputHandlerPC::~RaidBattleInputHandlerPC() { clickSubscription_.Dispose(); }

// A middle click sets neither flag. A call with no button released this frame counts as an attack
// click.
void RaidBattleInputHandlerPC::OnClick() {
  // Click events carry no button: the one released this frame tells them apart.
  if (Input::GetMouseButtonUp(static_cast<int>(engine::MouseButton::Right))) {
    isRightClicked_ = true;
  } else if (!Input::GetMouseButtonUp(static_cast<int>(engine::MouseButton::Middle))) {
    isClicked_ = true;
  }
}

bool RaidBattleInputHandlerPC::GamepadUsable() { return Input::gamepad().connected; }

bool RaidBattleInputHandlerPC::IsDialogOpen() const {
  auto* loader = dialogs_ ? dialogs_->DialogLoaderAsDefault() : nullptr;
  return loader && !loader->CurrentDisplayedDialogList().empty();
}

bool RaidBattleInputHandlerPC::GamepadBool(std::string_view actionName) {
  if (actionName == Attack) return Input::gamepad().button(GamepadButton::East).held;
  return false;
}

// Next is tested before previous, so West and DpadUp pressed in the same frame give 1, not -1.
float RaidBattleInputHandlerPC::GamepadFloat(std::string_view actionName) {
  const engine::Gamepad& pad = Input::gamepad();
  if (actionName == ChangeWeapon) {
    if (pad.button(GamepadButton::DpadDown).down) return 1;
    if (pad.button(GamepadButton::West).down) return 1;
    if (pad.button(GamepadButton::DpadUp).down) return -1;
    return 0;
  }
  if (actionName == ChangeAttackOrEmoteByIndex) {
    if (pad.button(GamepadButton::DpadRight).down) return 1;
    if (pad.button(GamepadButton::DpadLeft).down) return 2;
  }
  return 0;
}

// The pad is asked before the dialog check, so a held East button attacks even while a dialog is
// open; F and clicks do not.
bool RaidBattleInputHandlerPC::GetBool(std::string_view actionName) {
  if (GamepadUsable() && GamepadBool(actionName)) return true;
  if (actionName != Attack || IsDialogOpen()) return false;
  const bool pressed = isClicked_ || Input::GetKeyDown(Key::F);
  isClicked_ = false;
  return pressed;
}

float RaidBattleInputHandlerPC::KeyboardFloat(std::string_view actionName) {
  if (actionName == ChangeWeapon) {
    const bool right = isRightClicked_;
    isRightClicked_ = false;
    return right ? 1.f : 0.f;
  }
  if (actionName == ChangeAttackOrEmoteByIndex) {
    if (Input::GetKeyDown(Key::Q)) return 1;
    if (Input::GetKeyDown(Key::E)) return 2;
    return 0;
  }
  if (actionName == ChangeWeaponByKey) {
    // The main row: 1 to 9, then 0 for the tenth slot and the minus key for the eleventh.
    static constexpr Key kSlots[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5, Key::Alpha6,
                                     Key::Alpha7, Key::Alpha8, Key::Alpha9, Key::Alpha0, Key::Minus};
    // The result is the index plus one, which keeps 0 free for "no key": Alpha3 at index 2 gives
    // 3. If two keys go down in one frame, the earlier one in the table wins.
    for (size_t i = 0; i < std::size(kSlots); ++i) {
      if (Input::GetKeyDown(kSlots[i])) return static_cast<float>(i + 1);
    }
    return 0;
  }
  return 0;
}

float RaidBattleInputHandlerPC::GetFloat(std::string_view actionName) {
  if (GamepadUsable()) {
    const float pad = GamepadFloat(actionName);
    // Zero means the pad had nothing to say, so keyboard and mouse keep working while a pad is
    // connected.
    if (pad != 0) return pad;
  }
  return KeyboardFloat(actionName);
}

}  // namespace hv
