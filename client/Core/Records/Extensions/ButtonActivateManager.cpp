/*
 * Each button's listener carries its index in the list, and a click uses that index to switch the
 * whole row. Empty references are skipped.
 */
#include "Core/Records/Extensions/ButtonActivateManager.h"

namespace hv {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetButtonActive(const engine::Ref<engine::Button>& button, bool active) {
  if (button) button->object().SetActive(active);
}

}  // namespace

void ButtonActivateManager::OnStart() {
  engine::Ref<ButtonActivateManager> self(this);
  for (size_t i = 0; i < buttonActivateDataList.size(); ++i) {
    auto& button = buttonActivateDataList[i].activateButton;
    if (!button) continue;
    // The listener may outlive this component, so it holds a Ref and checks it before the call.
    button->onClick.AddListener([self, i] {
      if (self) self->OnButtonClicked(i);
    });
  }
}

void ButtonActivateManager::OnButtonClicked(size_t clicked) {
  // The list is public and may have shrunk since the listeners were registered.
  if (clicked >= buttonActivateDataList.size()) return;
  const auto& chosen = buttonActivateDataList[clicked];
  SetButtonActive(chosen.activateButton, false);
  for (const auto& view : chosen.activateView) SetActive(view, true);
  // The others come last, so a view shared with the clicked entry ends up hidden.
  for (size_t i = 0; i < buttonActivateDataList.size(); ++i) {
    if (i == clicked) continue;
    const auto& other = buttonActivateDataList[i];
    for (const auto& view : other.activateView) SetActive(view, false);
    SetButtonActive(other.activateButton, true);
  }
}

}  // namespace hv
