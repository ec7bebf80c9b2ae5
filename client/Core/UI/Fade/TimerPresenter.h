#pragma once
// TimerPresenter: shows on its TimerView the world timer of the TimerService. It
// follows the reactive values the service holds when it starts; an area change makes
// a new scene, and with it a new view and presenter.
//
//   object->AddComponent<hv::TimerPresenter>();   // its scope calls Construct(timer, view)

#include "Base/AppService.h"
#include "Core/UI/Fade/TimerView.h"
#include "Core/World/Gimmick/Shared/TimerService.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class TimerPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<TimerService>, TimerView)
  void Construct(TimerService* timer, TimerView* view) {
    timer_ = timer;
    view_ = view;
  }

 protected:
  void OnStart() override;

 private:
  TimerService* timer_ = nullptr;
  engine::Ref<TimerView> view_;
};

}  // namespace hv
