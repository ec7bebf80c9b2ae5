#pragma once
// ViewpointInputHandler: the camera rotation input of the frame, from the strategy of
// the input type the input settings report when the component starts (none for a VR
// or unknown type: the input stays zero). The scene binds the camera touch area's
// begin-drag and end-drag events to OnBeginDrag and OnEndDrag.
//
//   handler->Constructor(userInputManager);
//   handler->mobileVc.SetCameraButtonObject(cameraArea);
//   handler->mobileVc.SetJoystickObject(joystickButton);
//   engine::Vector2 turn = handler->InputAxis();
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Players/Camera/IViewpointInputHandler.h"
#include "Core/Players/Camera/ViewpointInputStrategies.h"

#include "engine/Scene/Component.h"

namespace hv {

class ViewpointInputHandler : public engine::Behaviour, public IViewpointInputHandler, public engine::Injectable {
 public:
  PCCursorViewpointInputHandlerImpl pcCursorVc;
  PCDragViewpointInputHandlerImpl pcDragVc;
  PCHybridViewpointInputHandlerImpl pcHybridVc;
  MobileViewpointInputHandlerImpl mobileVc;

  void Constructor(IUserInputManager* userInputManager) { pcHybridVc.SetUserInputManager(userInputManager); }
  HV_INJECT(AppService<InputSettingsRepository>)
  void Construct(InputSettingsRepository* input) { input_ = input; }

  engine::Vector2 InputAxis() const override { return inputAxis_; }
  void SetInputAxis(engine::Vector2 axis) override { inputAxis_ = axis; }
  IViewpointInputHandlerImpl* ActiveVc() const { return activeVc_; }

  void OnBeginDrag();
  void OnEndDrag();

 protected:
  void OnStart() override;
  void OnUpdate() override;
  // A switched-off handler reads as not rotating, so the camera gating cannot stay
  // stuck on a last value.
  void OnDisable() override { inputAxis_ = {}; }

 private:
  IViewpointInputHandlerImpl* activeVc_ = nullptr;
  InputSettingsRepository* input_ = nullptr;
  engine::Vector2 inputAxis_;
};

}  // namespace hv
