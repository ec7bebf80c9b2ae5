#pragma once
// AreaInfoButton: the pair of buttons that show and hide the area information; the
// choice is the setting AreaInformationVisible, and every button pair and panel of the
// scene follows the setting's change stream, so they stay in step.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class AreaInfoButton : public engine::Behaviour {
 public:
  AreaInfoButton() = default;
  AreaInfoButton(const AreaInfoButton& other)
      : engine::Behaviour(other), showButton_(other.showButton_), hideButton_(other.hideButton_) {}
  HV_CLONEABLE(AreaInfoButton)

  void SetButtons(engine::Button* show, engine::Button* hide) {
    showButton_ = show;
    hideButton_ = hide;
  }

 protected:
  void OnStart() override;

 private:
  void Follow(bool visible);

  engine::Ref<engine::Button> showButton_;
  engine::Ref<engine::Button> hideButton_;
};

}  // namespace hv
