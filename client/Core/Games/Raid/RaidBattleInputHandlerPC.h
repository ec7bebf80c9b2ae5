#pragma once
// RaidBattleInputHandlerPC: the raid's input source for the pointer-based input types:
// the mouse through the screen's drag detector, the keyboard and, when one is
// connected, a gamepad, asked by action name every frame by the raid presenter.
//
//   hv::RaidBattleInputHandlerPC input(dragDetector, dialogs);   // an open dialog takes the mouse
//   if (input.GetBool(hv::RaidBattleInputHandlerPC::Attack)) ...
//   float next = input.GetFloat(hv::RaidBattleInputHandlerPC::ChangeWeapon);   // 1, -1 or 0
//
// A click is pending until "Attack" is asked. Main thread only; the handler must not
// outlive its drag detector's subscription (it unsubscribes when destroyed).

#include "Core/Players/Input/IInputHandler.h"
#include "Core/Services/Widgets/DragDetector.h"
#include "View/UI/DialogService.h"

#include "engine/Reactive/Disposable.h"

#include <string_view>

namespace hv {

class RaidBattleInputHandlerPC : public IInputHandler {
 public:
  static constexpr std::string_view Attack = "Attack";
  static constexpr std::string_view ChangeWeapon = "ChangeWeapon";
  static constexpr std::string_view ChangeWeaponByKey = "ChangeWeaponByKey";
  static constexpr std::string_view ChangeAttackOrEmoteByIndex = "ChangeAttackOrEmoteByIndex";

  // Without the dialog service no dialog counts as open.
  RaidBattleInputHandlerPC(DragDetector* dragDetector, DialogService* dialogs);
  ~RaidBattleInputHandlerPC() override;

  void Initialize() override {}
  bool GetBool(std::string_view actionName) override;
  float GetFloat(std::string_view actionName) override;
  engine::Vector2 GetVector2(std::string_view) override { return engine::Vector2::Zero(); }

  // What a click of the drag detector does (the left button by default).
  void OnClick();

 private:
  static bool GamepadUsable();
  static bool GamepadBool(std::string_view actionName);
  static float GamepadFloat(std::string_view actionName);
  float KeyboardFloat(std::string_view actionName);
  bool IsDialogOpen() const;

  DialogService* dialogs_;
  engine::Disposable clickSubscription_;
  bool isClicked_ = false;
  bool isRightClicked_ = false;
};

}  // namespace hv
