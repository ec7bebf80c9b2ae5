/*
 * Keeps a show button and a hide button in step with one stored setting. A click only writes the
 * setting; the change event then comes back through the subscription and swaps the buttons.
 */
#include "Core/Views/Hud/AreaInfoButton.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Scene/SceneObject.h"

#include <variant>

namespace hv {

void AreaInfoButton::OnStart() {
  auto* settings = ServiceLocator::Get<SettingsService>();
  // The change stream reports later changes only through events, so the starting state is read
  // here, with visible as the default.
  Follow(settings->GetBool(SettingsKey::AreaInformationVisible, true));
  settings->OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        if (!e.Key.Is(SettingsKey::AreaInformationVisible)) return;
        if (const bool* visible = std::get_if<bool>(&e.Value)) Follow(*visible);
      })
      .AddTo(this);
  if (showButton_) {
    showButton_->onClick.AddListener([] {
      ServiceLocator::Get<SettingsService>()->SetBool(SettingsKey::AreaInformationVisible, true);
    }).AddTo(this);
  }
  if (hideButton_) {
    hideButton_->onClick.AddListener([] {
      ServiceLocator::Get<SettingsService>()->SetBool(SettingsKey::AreaInformationVisible, false);
    }).AddTo(this);
  }
}

// Exactly one button of the pair is active: the one that would change the current state.
void AreaInfoButton::Follow(bool visible) {
  if (showButton_) showButton_->object().SetActive(!visible);
  if (hideButton_) hideButton_->object().SetActive(visible);
}

}  // namespace hv
