/*
 * Resolves a debug switch from this run's map first and the preference store second, and routes
 * menu toggles that carry a switch through the same path.
 */
#include "Base/DebugMenu/DebugConfigService.h"

#include "engine/Storage/Preferences.h"

namespace hv {

bool DebugConfigService::IsEnabled(const DebugConfigData& config) const {
  if (auto it = configs.find(config.Key); it != configs.end()) return it->second;
  // Nothing is cached here, so an unwritten switch is read from the store on each call; only a
  // stored 1 counts as on.
  return engine::Preferences::Default().GetInt(config.PreferenceKey(), config.DefaultValue ? 1 : 0) == 1;
}

void DebugConfigService::SetEnabled(const DebugConfigData& config, bool enabled) {
  configs[config.Key] = enabled;
  if (config.ShouldSave) engine::Preferences::Default().SetInt(config.PreferenceKey(), enabled ? 1 : 0);
}

bool DebugMenu::ToggleItem::IsOn() const {
  if (!DebugConfigData) return isOn;
  return ServiceLocator::Get<DebugConfigService>()->IsEnabled(*DebugConfigData);
}

void DebugMenu::ToggleItem::SetIsOn(bool value) {
  if (!DebugConfigData) {
    isOn = value;
    return;
  }
  ServiceLocator::Get<DebugConfigService>()->SetEnabled(*DebugConfigData, value);
}

}  // namespace hv
