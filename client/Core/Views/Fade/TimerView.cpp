/*
 * Binds a label to the world timer through two subscriptions, one for visibility and one for the
 * text, both ending with the view.
 */
#include "Core/Views/Fade/TimerView.h"

#include "Base/ServiceLocator.h"
#include "Core/Gimmick/Shared/TimerService.h"

#include "engine/Scene/SceneObject.h"
#include "engine/Text/NumberText.h"

namespace hv {

void TimerView::OnStart() {
  if (!timerText_) return;
  auto* timer = ServiceLocator::Get<TimerService>();
  // Hidden before subscribing, so that an active state delivered on subscription is not undone.
  timerText_->object().SetActive(false);
  timer->IsTimerActiveObservable()
      .Subscribe([this](bool active) {
        if (timerText_) timerText_->object().SetActive(active);
      })
      .AddTo(this);
  timer->TimeObservable()
      .Subscribe([this](float seconds) {
        if (timerText_) timerText_->SetText(engine::NumberText::Fixed(seconds, 2));
      })
      .AddTo(this);
}

}  // namespace hv
