#pragma once
// ActionButtonPresenter: shows, labels and runs on its ActionButtonView what the world's
// action-button holder offers. The button is hidden at the presenter's first frame;
// what the holder held before that is not taken: an object must offer its action again
// once the HUD stands.
//
//   object->AddComponent<hv::ActionButtonPresenter>()->Construct(actions, view);

#include "Base/AppService.h"
#include "Core/UI/Hud/ActionButtonView.h"
#include "Core/World/Gimmick/Shared/ActionGimmickManager.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <functional>

namespace hv {

class ActionButtonPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<ActionGimmickManager>, ActionButtonView)
  void Construct(ActionGimmickManager* actions, ActionButtonView* view) {
    actions_ = actions;
    view_ = view;
  }

 protected:
  void OnStart() override;

 private:
  ActionGimmickManager* actions_ = nullptr;
  engine::Ref<ActionButtonView> view_;
  std::function<void()> action_;
};

}  // namespace hv
