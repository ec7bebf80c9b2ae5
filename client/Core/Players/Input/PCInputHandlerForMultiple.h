#pragma once
// PCInputHandlerForMultiple: the desktop input source: the project's named buttons and
// axes (LegacyInput) plus the current gamepad. The character runs by default while it
// moves; holding Left Shift walks unless "Run" is pressed too. A full left-stick
// deflection runs. While any dialog is loaded every answer is off, so the character
// stops. Main thread only.

#include "Core/Players/Input/IInputHandler.h"

#include <map>
#include <string>

namespace engine {
struct Gamepad;
}

namespace hv {

class DialogService;

class PCInputHandlerForMultiple final : public IInputHandler {
 public:
  void Initialize() override {}
  bool GetBool(std::string_view actionName) override;
  float GetFloat(std::string_view actionName) override;
  engine::Vector2 GetVector2(std::string_view actionName) override;

  // The dialog service whose loaded dialogs stop the controls (none: no dialog can be open).
  void SetDialogs(DialogService* dialogs) { dialogs_ = dialogs; }
  // Whether the player's controls are on: no dialog is loaded by the default loader.
  static bool IsControlEnabled(DialogService* dialogs);

 private:
  struct AxisNames {
    std::string x;
    std::string y;
  };
  // The engine's current gamepad, or none when none is connected.
  const engine::Gamepad* CurrentGamepad() const;
  bool GamepadBool(const engine::Gamepad& pad, std::string_view actionName) const;
  engine::Vector2 MovementVector(std::string_view actionName);

  std::map<std::string, AxisNames, std::less<>> vector2Actions_;
  DialogService* dialogs_ = nullptr;
};

}  // namespace hv
