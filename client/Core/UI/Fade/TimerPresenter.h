#pragma once
// TimerPresenter: shows on its TimerView the world timer of the TimerService. It
// follows the reactive values the service holds when it starts; an area change makes
// a new scene, and with it a new view and presenter.
//
//   object->AddComponent<hv::TimerPresenter>()->Construct(view);

#include "Core/UI/Fade/TimerView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class TimerPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(TimerView)
  void Construct(TimerView* view) { view_ = view; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<TimerView> view_;
};

}  // namespace hv
