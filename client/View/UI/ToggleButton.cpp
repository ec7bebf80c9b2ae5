/*
 * Keeps an on/off state and shows the button that leads to the other one. Clicks go through
 * SetIsOn into Switch, which stores the state, reports it, then hides both buttons while the
 * animation plays; the animation's end notice calls ShowButtons.
 */
#include "View/UI/ToggleButton.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void ToggleButton::OnStart() {
  ShowButtons();
  if (auto* b = onButton.Get()) b->onClick.AddListener([this] { SetIsOn(false); }).AddTo(this);
  if (auto* b = offButton.Get()) b->onClick.AddListener([this] { SetIsOn(true); }).AddTo(this);
  if (auto* animation = buttonAnimation.Get()) {
    animation->OnToggleAnimationFinishedAsObervable().Subscribe([this](bool) { ShowButtons(); }).AddTo(this);
  }
}

void ToggleButton::SetIsOn(bool value) {
  if (value == isOn) return;
  Switch(value);
}

void ToggleButton::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  ShowButtons();
}

void ToggleButton::Switch(bool state) {
  isOn = state;
  // The state is stored first, so a listener that reads IsOn sees the new value, and one that sets
  // the same value again stops in SetIsOn.
  onClick.Invoke(state);
  auto* animation = buttonAnimation.Get();
  if (!animation) {
    // Nothing plays, so nothing would bring the buttons back: show the new state's now.
    ShowButtons();
    return;
  }
  animation->Play(state);
  if (auto* b = onButton.Get()) b->object().SetActive(false);
  if (auto* b = offButton.Get()) b->object().SetActive(false);
}

void ToggleButton::ShowButtons() {
  if (auto* b = onButton.Get()) b->object().SetActive(isOn);
  if (auto* b = offButton.Get()) b->object().SetActive(!isOn);
}

engine::Observable<bool> ToggleButton::OnClickAsObservable() {
  return engine::Observable<bool>::Create(
      [self = engine::Ref<ToggleButton>(this)](engine::Observer<bool> observer) -> engine::Disposable {
        // Looked up at subscription: once the toggle is gone, the subscriber gets an empty
        // disposable.
        ToggleButton* toggle = self.Get();
        if (toggle == nullptr) return {};
        return toggle->onClick.AddListener([onNext = std::move(observer.onNext)](bool on) { onNext(on); });
      });
}

}  // namespace hv
