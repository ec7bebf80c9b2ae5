#pragma once
// FirstPersonButtonPresenter: the two HUD buttons that switch the camera between the
// orbit view and the view through the avatar's eyes. Each button shows only while it
// has something to switch to; the mode is the shared FirstPersonCameraModel.
//
//   presenter->firstPersonButton = fpButton;  presenter->thirdPersonButton = tpButton;
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>

namespace engine {
class Button;
}

namespace hv {

class FirstPersonCameraModel;

class FirstPersonButtonPresenter : public engine::Behaviour {
 public:
  HV_CLONEABLE(FirstPersonButtonPresenter)

  /* SCENE SET-UP (either button may be absent) */
  engine::Ref<engine::Button> firstPersonButton;
  engine::Ref<engine::Button> thirdPersonButton;
  engine::Ref<engine::Button> screenshotModeButton;  // the screenshot mode's own

 protected:
  void OnStart() override;

 private:
  void SetEnabled(bool enabled);

  std::shared_ptr<FirstPersonCameraModel> model_;
};

}  // namespace hv
