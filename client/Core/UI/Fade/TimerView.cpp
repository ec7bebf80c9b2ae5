/*
 * Switches the timer label's object on or off and writes its seconds; without a label both do
 * nothing.
 */
#include "Core/UI/Fade/TimerView.h"

#include "engine/Scene/SceneObject.h"
#include "engine/Text/NumberText.h"

namespace hv {

void TimerView::ShowActive(bool active) {
  if (timerText_) timerText_->object().SetActive(active);
}

void TimerView::ShowTime(float seconds) {
  if (timerText_) timerText_->SetText(engine::NumberText::Fixed(seconds, 2));
}

}  // namespace hv
