#include "Core/UI/Fade/TimerPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/World/Gimmick/Shared/TimerService.h"

namespace hv {

void TimerPresenter::OnStart() {
  if (!view_) return;
  auto* timer = timer_;
  // Hidden until the service's value says otherwise (it answers at once).
  view_->ShowActive(false);
  timer->IsTimerActiveObservable()
      .Subscribe([this](bool active) {
        if (auto* view = view_.Get()) view->ShowActive(active);
      })
      .AddTo(this);
  timer->TimeObservable()
      .Subscribe([this](float seconds) {
        if (auto* view = view_.Get()) view->ShowTime(seconds);
      })
      .AddTo(this);
}

}  // namespace hv
