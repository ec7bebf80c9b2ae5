/*
 * Applies the stored setting to the panel once at start and again on each change event that
 * carries this key.
 */
#include "Core/Presenters/Hud/AreaInfoPresenter.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"

#include <variant>

namespace hv {

void AreaInfoPresenter::OnStart() {
  auto* settings = ServiceLocator::Get<SettingsService>();
  if (panel_) panel_->SetActive(settings->GetBool(SettingsKey::AreaInformationVisible, true));
  settings->OnSettingsValueChangedAsObservable()
      .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
        if (!e.Key.Is(SettingsKey::AreaInformationVisible) || !panel_) return;
        // A value holding something other than a bool makes get_if return null, and the panel
        // keeps its current state.
        if (const bool* visible = std::get_if<bool>(&e.Value)) panel_->SetActive(*visible);
      })
      .AddTo(this);
}

}  // namespace hv
