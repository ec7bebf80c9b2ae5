/*
 * Keeps the named switches and the list of shared switch objects. Reads, writes and subscriptions
 * all go through GetOrCreateSwitch, so a subscriber may come before the first write and still hear
 * it, and even a plain read adds the name to the table.
 */
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

namespace hv {

engine::ReactiveProperty<bool>& SwitchGimmickManager::GetOrCreateSwitch(std::string_view tag) {
  auto it = switchDictionary_.find(tag);
  if (it == switchDictionary_.end()) {
    it = switchDictionary_.emplace(std::string(tag), std::make_unique<engine::ReactiveProperty<bool>>(false)).first;
  }
  return *it->second;
}

void SwitchGimmickManager::SetSwitchState(std::string_view tag, bool isOn) {
  GetOrCreateSwitch(tag).SetValue(tag == forceOffTag ? false : isOn);
}

engine::Observable<bool> SwitchGimmickManager::GetSwitchObservable(std::string_view tag) {
  return GetOrCreateSwitch(tag).AsReadOnly();
}

bool SwitchGimmickManager::GetSwitchState(std::string_view tag) { return GetOrCreateSwitch(tag).Value(); }

void SwitchGimmickManager::AddSynchroSwitch(engine::Component* gimmick, std::string tag) {
  // Entries of destroyed objects are removed only here; the lookups below skip those that remain.
  std::erase_if(synchroSwitches_, [](const SynchroSwitch& s) { return !s.gimmick; });
  synchroSwitches_.push_back(SynchroSwitch{engine::Ref<engine::Component>(gimmick), std::move(tag)});
}

bool SwitchGimmickManager::IsSynchroTag(std::string_view tag) const {
  for (const auto& s : synchroSwitches_) {
    if (s.gimmick && s.tag == tag) return true;
  }
  return false;
}

bool SwitchGimmickManager::IsFirstSynchroSwitch(const engine::Component* gimmick) const {
  for (const auto& s : synchroSwitches_) {
    // The first live entry decides, so the next one takes over once its object is destroyed.
    if (s.gimmick) return s.gimmick.Get() == gimmick;
  }
  return false;
}

}  // namespace hv
