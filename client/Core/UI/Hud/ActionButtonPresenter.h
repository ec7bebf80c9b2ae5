#pragma once
// ActionButtonPresenter: shows, labels and runs on its ActionButtonView what the world's
// action-button holder offers. The button is hidden at the presenter's first frame;
// what the holder held before that is not taken: an object must offer its action again
// once the HUD stands.
//
//   object->AddComponent<hv::ActionButtonPresenter>()->Construct(view);

#include "Core/UI/Hud/ActionButtonView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <functional>

namespace hv {

class ActionButtonPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(ActionButtonView)
  void Construct(ActionButtonView* view) { view_ = view; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<ActionButtonView> view_;
  std::function<void()> action_;
};

}  // namespace hv
