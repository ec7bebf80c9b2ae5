#pragma once
// ActionButtonView: the button that interactive world objects offer (sit, open, …). It
// shows the label and the state it is given and raises its presses;
// ActionButtonPresenter says what it offers and runs it.

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <string>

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
  engine::Observable<engine::Unit> OnClickAsObservable() const { return clicks_.AsObservable(); }
  void SetText(const std::string& text);
  void SetShown(bool shown);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> actionButton_;
  engine::Ref<engine::Label> actionText_;
  engine::Subject<engine::Unit> clicks_;
};

}  // namespace hv
