#pragma once
// MobileInputView: the touch buttons and joysticks of one screen, for code that builds
// its own mobile input source from them (mini-games) or asks one of them directly
// (the camera gating reads the "Movement" joystick). Main thread only.

#include "Core/Players/Input/InputAxes.h"
#include "Core/Players/Input/InputButton.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string_view>
#include <vector>

namespace hv {

class MobileInputView : public engine::Behaviour {
 public:
  std::vector<engine::Ref<InputButton>> InputButtons;
  std::vector<engine::Ref<hv::InputAxes>> InputAxes;

  // The first joystick of that action name; none when there is none.
  hv::InputAxes* FindAxes(std::string_view actionName) const {
    for (const auto& a : InputAxes) {
      if (a && a->ActionName() == actionName) return a.Get();
    }
    return nullptr;
  }
};

}  // namespace hv
