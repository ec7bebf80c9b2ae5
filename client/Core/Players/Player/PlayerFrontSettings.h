#pragma once
// PlayerFrontSettings: makes "forward" on the stick mean away from the camera: when
// created, the character's state controller takes the main camera's transform as its
// external movement reference (nothing without a main camera). Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class CharacterStateController;

class PlayerFrontSettings : public engine::Behaviour {
 public:
  // The controller to set; when none is given, the one on this object or its parents.
  void SetCharacterStateController(CharacterStateController* controller);
  // Takes the main camera as the controller's reference now.
  void Apply();

 protected:
  void OnCreate() override { Apply(); }

 private:
  engine::Ref<CharacterStateController> characterStateController_;
};

}  // namespace hv
