#pragma once
// Small camera components of the world scene:
// - ApplyCameraInvertSettings: at start, for Mobile, PCCursor and PCDrag the rig's
//   horizontal axis turns as input and its vertical axis inverted; other types keep
//   the scene's flags. SetInvertInput sets both flags.
// - CameraUIDisabler: shows the camera's touch UI unless the input type is PCCursor
//   (a locked cursor turns the camera by itself).
// - AutoResolution: a marker with no behaviour.
// Main thread only.

#include "Base/AppService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "engine/CameraRig/OrbitRig.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class ApplyCameraInvertSettings : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<InputSettingsRepository>)
  void Construct(InputSettingsRepository* input) { input_ = input; }
  void Constructor(engine::OrbitRig* rig) { rig_ = engine::Ref<engine::OrbitRig>(rig); }
  void InitializeInvertSettings();
  void SetInvertInput(bool x, bool y);

 protected:
  void OnStart() override { InitializeInvertSettings(); }

 private:
  engine::Ref<engine::OrbitRig> rig_;
  InputSettingsRepository* input_ = nullptr;
};

class CameraUIDisabler : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<InputSettingsRepository>)
  void Construct(InputSettingsRepository* input) { input_ = input; }
  void SetCameraUIObject(engine::SceneObject* object) { cameraUIObject_ = engine::Ref<engine::SceneObject>(object); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::SceneObject> cameraUIObject_;
  InputSettingsRepository* input_ = nullptr;
};

class AutoResolution : public engine::Behaviour {};

}  // namespace hv
