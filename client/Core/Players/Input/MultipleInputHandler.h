#pragma once
// MultipleInputHandler: the player's input handler. It keeps one source per kind of
// device (touch controls, keyboard-mouse-gamepad, a VR value table) and answers from
// the sources of the input type the input settings report (Mobile: touch; PCCursor,
// PCDrag, PCHybrid: desktop; PCVRLeftHandController: VR; any other: nothing).
// Bools: any source; floats: the first non-zero; vectors: the first non-zero.
//
//   auto* input = player->AddComponent<hv::MultipleInputHandler>();
//   input->Construct(inputSettings);           // the player's scope does this
//   input->SetPCVRInputHandler(vrSource);      // optional, per template
//   engine::Vector2 move = input->GetVector2("Movement");
//
// The touch source collects the scene's touch controls when this component is
// created; controls made later are not seen. Main thread only.

#include "Core/Players/Input/InputHandler.h"
#include "Core/Players/Input/MobileInputHandlerForMultiple.h"
#include "Core/Players/Input/PCInputHandlerForMultiple.h"
#include "Core/Players/Input/PCVRInputHandlerForMultiple.h"

#include "Base/AppService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "View/UI/DialogService.h"

#include "engine/DI/LifetimeScope.h"

#include <memory>
#include <vector>

namespace hv {

class MultipleInputHandler : public InputHandler, public engine::Injectable {
 public:
  // The input settings say which sources answer; without them none does. A dialog the
  // dialog service (if the app has one) shows stops the desktop source.
  HV_INJECT(AppService<InputSettingsRepository>, OptionalAppService<DialogService>)
  void Construct(InputSettingsRepository* settings, DialogService* dialogs) {
    settings_ = settings;
    dialogs_ = dialogs;
    if (pc_) pc_->SetDialogs(dialogs);
  }
  // The VR source of the template (none: VR input answers nothing).
  void SetPCVRInputHandler(PCVRInputHandlerForMultiple* source);

  bool GetBool(std::string_view actionName) override;
  float GetFloat(std::string_view actionName) override;
  engine::Vector2 GetVector2(std::string_view actionName) override;

  std::vector<IInputHandler*> GetCurrentInputHandler() const;
  std::vector<IInputHandler*> GetInputHandler(InputHandlerType type) const;
  // "Movement", whatever movement blocks the input settings hold.
  engine::Vector2 GetVector2IgnoreMovable() { return GetVector2("Movement"); }

 protected:
  void OnCreate() override;

 private:
  InputSettingsRepository* settings_ = nullptr;
  DialogService* dialogs_ = nullptr;
  std::unique_ptr<MobileInputHandlerForMultiple> mobile_;
  std::unique_ptr<PCInputHandlerForMultiple> pc_;
  engine::Ref<PCVRInputHandlerForMultiple> pcVRInputHandlerForMultiple_;
};

}  // namespace hv
