#include "View/UI/ToggleButton.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {

// A click listener that ends with its subscription (or with the button).
engine::Disposable Listen(engine::Button* button, std::function<void()> fn) {
  if (button == nullptr) return {};
  const engine::ListenerId id = button->onClick.AddListener(std::move(fn));
  return engine::Disposable::Create([ref = engine::Ref<engine::Button>(button), id] {
    if (auto* b = ref.Get()) b->onClick.RemoveListener(id);
  });
}

}  // namespace

void ToggleButton::OnStart() {
  ShowButtons();
  Listen(onButton.Get(), [this] { SetIsOn(false); }).AddTo(this);
  Listen(offButton.Get(), [this] { SetIsOn(true); }).AddTo(this);
  if (auto* animation = buttonAnimation.Get()) {
    animation->OnToggleAnimationFinishedAsObervable().Subscribe([this](bool) { ShowButtons(); }).AddTo(this);
  }
}

void ToggleButton::SetIsOn(bool value) {
  if (value == isOn) return;
  Switch(value);
}

void ToggleButton::Switch(bool state) {
  isOn = state;
  onClick.Invoke(state);
  if (auto* animation = buttonAnimation.Get()) animation->Play(state);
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
        ToggleButton* toggle = self.Get();
        if (toggle == nullptr) return {};
        const engine::ListenerId id =
            toggle->onClick.AddListener([onNext = std::move(observer.onNext)](bool on) { onNext(on); });
        return engine::Disposable::Create([self, id] {
          if (auto* t = self.Get()) t->onClick.RemoveListener(id);
        });
      });
}

}  // namespace hv
