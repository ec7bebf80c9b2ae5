#pragma once
// MovementJoystickSupporter: on phones, while its request action is held (a touch
// button named "MovementJoystickSupporter" by default), the movement joystick jumps
// under the touch nearest to it; released (or disabled), the joystick goes back to its
// layout place. The input handler in its settings is set per template and is not
// initialised here. Main thread only.
//
//   supporter->SetParts(joystickRect, parentRect, camera);   // camera: none on overlay canvases
//   supporter->inputHandlerSettings.inputHandler = engine::Ref<hv::InputHandler>(handler);

#include "Base/AppService.h"
#include "Core/Players/Input/InputHandler.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/RectTransform.h"

#include <string>

namespace hv {

class MovementJoystickSupporter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<InputSettingsRepository>)
  void Construct(InputSettingsRepository* input) { input_ = input; }
  InputHandlerSettings inputHandlerSettings;
  std::string actionName = "MovementJoystickSupporter";

  // Remembers the joystick's layout anchors and position to restore.
  void SetParts(engine::RectTransform* movementJoystickRect, engine::RectTransform* parentRect,
                engine::Camera* mainCamera);
  bool IsSupported() const { return isSupported_; }

 protected:
  void OnUpdate() override;
  void OnDisable() override { Restore(); }

 private:
  void Support();
  void Restore();

  engine::Ref<engine::RectTransform> movementJoystickRect_;
  engine::Ref<engine::RectTransform> parentRect_;
  engine::Ref<engine::Camera> mainCamera_;
  InputSettingsRepository* input_ = nullptr;
  engine::Vector2 initialAnchoredPosition_;
  engine::Vector2 initialAnchorMin_;
  engine::Vector2 initialAnchorMax_;
  bool isSupported_ = false;
};

// Shows the on-screen controls only when the input type is Mobile (checked at start).
class MobileUIDisabler : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<InputSettingsRepository>)
  void Construct(InputSettingsRepository* input) { input_ = input; }
  void SetMobileUIObject(engine::SceneObject* object) { mobileUIObject_ = engine::Ref<engine::SceneObject>(object); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::SceneObject> mobileUIObject_;
  InputSettingsRepository* input_ = nullptr;
};

}  // namespace hv
