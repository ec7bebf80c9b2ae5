/*
 * A press is not applied directly: it is written to the settings, and the change event leads back
 * to Follow, which updates panel and buttons together.
 */
#include "Core/UI/Hud/AreaInfoPresenter.h"

#include "Base/Settings/SettingsService.h"

#include <variant>

namespace hv {

void AreaInfoPresenter::OnStart() {
  SettingsService* settings = settings_;
  Follow(settings->GetBool(SettingsKey::AreaInformationVisible, true));
  settings->OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        if (!e.Key.Is(SettingsKey::AreaInformationVisible)) return;
        // The event's value is a variant; one that holds no bool is ignored and the current
        // visibility stays.
        if (const bool* visible = std::get_if<bool>(&e.Value)) Follow(*visible);
      })
      .AddTo(this);
  if (auto* buttons = buttons_.Get()) {
    buttons->OnVisibleChosenAsObservable()
        .Subscribe([settings](bool visible) { settings->SetBool(SettingsKey::AreaInformationVisible, visible); })
        .AddTo(this);
  }
}

void AreaInfoPresenter::Follow(bool visible) {
  if (panel_) panel_->SetActive(visible);
  if (auto* buttons = buttons_.Get()) buttons->Follow(visible);
}

}  // namespace hv
