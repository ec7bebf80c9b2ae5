/*
 * Keeps one observable on/off value per tag, created as off by the first call that reads, sets or
 * observes it, so observers may subscribe before anything has set the switch.
 */
#include "Core/Gimmick/Shared/SwitchGimmickManager.h"

namespace hv {

engine::ReactiveProperty<bool>& SwitchGimmickManager::GetOrCreateSwitch(std::string_view tag) {
  auto it = switchDictionary_.find(tag);
  if (it == switchDictionary_.end()) {
    it = switchDictionary_.emplace(std::string(tag), std::make_unique<engine::ReactiveProperty<bool>>(false)).first;
  }
  return *it->second;
}

void SwitchGimmickManager::SetSwitchState(std::string_view tag, bool isOn) {
  // The force-off tag still goes through SetValue, but with false whatever isOn says.
  GetOrCreateSwitch(tag).SetValue(tag == forceOffTag ? false : isOn);
}

engine::Observable<bool> SwitchGimmickManager::GetSwitchObservable(std::string_view tag) {
  return GetOrCreateSwitch(tag).AsReadOnly();
}

bool SwitchGimmickManager::GetSwitchState(std::string_view tag) { return GetOrCreateSwitch(tag).Value(); }

}  // namespace hv
