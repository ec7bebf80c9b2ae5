#pragma once
// ActionButtonView: the button that interactive world objects offer (sit, open, …).
// Hidden at its first frame; afterwards it shows, labels and runs what the world's
// action-button holder says. What the holder held before that first frame is not
// taken: an object must offer its action again once the HUD stands.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <functional>

namespace hv {

class ActionButtonView : public engine::Behaviour {
 public:
  ActionButtonView() = default;
  ActionButtonView(const ActionButtonView& other)
      : engine::Behaviour(other), actionButton_(other.actionButton_), actionText_(other.actionText_) {}
  HV_CLONEABLE(ActionButtonView)

  void SetWidgets(engine::Button* button, engine::Label* text) {
    actionButton_ = button;
    actionText_ = text;
  }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> actionButton_;
  engine::Ref<engine::Label> actionText_;
  std::function<void()> action_;
};

}  // namespace hv
